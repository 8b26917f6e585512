/*
 * Starts a program with a chosen environment, folder and output files, waits for it with time
 * limits and ends it. The constructor forks and executes; every later question goes through
 * wait(), which collects the exit status once and remembers it. Signals are sent only while the
 * child is uncollected, so its process number cannot have passed to another process. Output goes
 * to files, not pipes, so a child nobody reads from never blocks, and lines are read by polling
 * the file. Processes that may not be children are ended by a separate function that watches
 * /proc.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "test_dir.h"

extern char** environ;

namespace {

// Everything the child needs is built before fork(): between fork and exec only calls that are
// safe in a copy of a threaded process are made.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Variables named in extra are left out here, so none appears twice.
        if (extra.count(text.substr(0, text.find('='))) == 0) merged.push_back(text);
    }
    for (const auto& [name, value] : extra) {
        // An empty value removes a variable: with {"DISPLAY", ""} the loop above drops the
        // inherited entry and nothing is added here.
        if (!value.empty()) merged.push_back(name + "=" + value);
    }
    return merged;
}

// The pointers lead into the strings' own storage, so texts must stay alive and unchanged until
// exec. The closing nullptr is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

bool gone(pid_t pid) {
    // A zombie still answers kill(0); its state in /proc tells it has ended.
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The program's name stands in parentheses and may contain some itself: in "12 (a) b) Z" only
    // the last one precedes the state. Text without any, as when the entry has vanished, counts as
    // ended.
    const auto close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = merged_environment(options.environment);
    std::vector<char*> arg_pointers = pointers(args);
    std::vector<char*> env_pointers = pointers(env);
    // Without a log path, output and errors go to separate files in a temporary folder of this
    // object's own; with one, both streams share that file.
    if (options.log_path.empty()) {
        char folder_name[] = "/tmp/wbtimer-child-XXXXXX";
        if (::mkdtemp(folder_name) != nullptr) output_folder_ = folder_name;
        output_path_ = output_folder_ + "/output";
        errors_path_ = output_folder_ + "/errors";
    }
    const int out =
        ::open(options.log_path.empty() ? output_path_.c_str() : options.log_path.c_str(),
               O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int err =
        options.log_path.empty()
            ? ::open(errors_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)
            : out;
    // The files are opened close-on-exec, but dup2() clears that flag on its copies, so the
    // program keeps only descriptors 0, 1 and 2 of them.
    const int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const char* folder = options.folder.empty() ? nullptr : options.folder.c_str();
    const int extra_fd = options.extra_fd;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that crashes runs no destructor: the child must not outlive it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, its death signal would never come; a
        // changed parent number reveals that.
        if (::getppid() != parent) ::_exit(127);
        if (folder != nullptr && ::chdir(folder) != 0) ::_exit(126);
        ::dup2(null_in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Clears close-on-exec in the child's own descriptor table, so the program inherits this
        // descriptor while the parent's flag stays as it was.
        if (extra_fd >= 0) ::fcntl(extra_fd, F_SETFD, 0);
        ::execvpe(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        ::_exit(127);
    }
    for (const int fd : {out, err, null_in}) {
        if (fd >= 0 && (fd != err || err != out)) ::close(fd);
    }
}

ChildProcess::~ChildProcess() {
    // The child is ended first, so that it no longer writes into the folder removed next.
    stop();
    if (!output_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(output_folder_, ignored);
    }
}

bool ChildProcess::running() { return pid_ > 0 && !wait(std::chrono::milliseconds(0)); }

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    // Once collected, the child must not be waited for again; the stored status answers instead.
    // After a failed fork there is none.
    if (status_ || pid_ <= 0) return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            return status_;
        }
        // Tested after waitpid(), so a timeout of 0 still looks once, which running() relies on.
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ChildProcess::exit_code(std::chrono::milliseconds timeout) {
    const auto status = wait(timeout);
    // -1 stands for a child still running after the timeout as well as for one ended by a signal.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

void ChildProcess::kill(int signal) {
    if (running()) ::kill(pid_, signal);
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    if (!wait(grace)) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, but the child still has to be collected, or it would remain a
        // zombie.
        wait(std::chrono::seconds(10));
    }
}

std::string ChildProcess::output() const { return read_file(output_path_); }
std::string ChildProcess::errors() const { return read_file(errors_path_); }

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looked at before reading, so that nothing written just before the end is missed.
        const bool ended = !running();
        const std::string text = output();
        // Only finished lines are returned: from "ab\ncd" the first call gives "ab" and moves the
        // position to 3, and "cd" waits for its newline. If the child ends without writing one,
        // the result is nullopt.
        if (const auto at = text.find('\n', lines_read_to_); at != std::string::npos) {
            std::string line = text.substr(lines_read_to_, at - lines_read_to_);
            lines_read_to_ = at + 1;
            return line;
        }
        if (ended || std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool end_foreign_process(pid_t pid, std::chrono::milliseconds grace) {
    // To kill(), 0 and negative numbers mean whole groups of processes, and 1 is the init process.
    if (pid <= 1 || pid == ::getpid()) return false;
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    while (!gone(pid) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (gone(pid)) return true;
    ::kill(pid, SIGKILL);
    // Waits up to about a second (100 times 10 ms) for the kill to show.
    for (int i = 0; i < 100 && !gone(pid); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return gone(pid);
}
