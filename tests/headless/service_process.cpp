/*
 * Runs a program through fork and exec and ends it with SIGTERM, then SIGKILL if needed. The
 * constructor builds the argument and environment arrays first, so the child only adjusts
 * descriptors and execs. Afterwards pid_ and reaped_ carry the state: running() collects an ended
 * child and records it, and stop(), also called by the destructor, relies on that before
 * signalling. A process that is not a child cannot be waited for, so end_foreign_process polls
 * gone() instead.
 */
#include "service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Everything the child needs is built before fork(): between fork and exec only calls that
// are safe in a copy of a threaded process are made.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Only the first '=' separates, since values may contain more: "A=b=c" has the name "A".
        const std::string name = text.substr(0, text.find('='));
        if (extra.count(name) == 0) merged.push_back(text);
    }
    for (const auto& [name, value] : extra) {
        if (!value.empty()) merged.push_back(name + "=" + value);
    }
    return merged;
}

// The pointers lead into the strings' own buffers, so texts must outlive the list unchanged. The
// closing null is what execve needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

bool gone(pid_t pid) {
    // A zombie still answers kill(0); its state in /proc tells it has ended.
    if (::kill(pid, 0) != 0) return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char buffer[512] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return true;
    // The program name stands in parentheses and may itself contain ')' or spaces, so the last ')'
    // is sought: in "12 (a) b) Z" the state is Z.
    const char* state = std::strrchr(buffer, ')');
    return state != nullptr && state[1] == ' ' && state[2] == 'Z';
}

}  // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& environment,
                               const std::string& log_path, int extra_fd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = merged_environment(environment);
    std::vector<char*> arg_pointers = pointers(args);
    std::vector<char*> env_pointers = pointers(env);
    const int log = ::open(log_path.empty() ? "/dev/null" : log_path.c_str(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    // If fork fails, pid_ is -1 and running() is false. A failed exec shows only as a child that
    // exits with 127.
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that crashes runs no destructor: the service must not outlive it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would never trigger the signal; a changed
        // parent id reveals that.
        if (::getppid() != parent) ::_exit(127);
        if (null_in >= 0) ::dup2(null_in, 0);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // Clearing the flag in the child alone keeps the parent's descriptor from leaking into its
        // other children.
        if (extra_fd >= 0) ::fcntl(extra_fd, F_SETFD, 0);
        ::execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        ::_exit(127);
    }
    if (log >= 0) ::close(log);
    if (null_in >= 0) ::close(null_in);
}

ServiceProcess::~ServiceProcess() { stop(); }

bool ServiceProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    // Once collected, the pid may be reused by the system, so it must not be waited for or
    // signalled again.
    reaped_ = true;
    return false;
}

void ServiceProcess::stop(std::chrono::milliseconds grace) {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    while (running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
}

bool end_foreign_process(pid_t pid, std::chrono::milliseconds grace) {
    // To kill(), 0 and negative ids mean groups of processes, and 1 is init.
    if (pid <= 1 || pid == ::getpid()) return false;
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    while (!gone(pid) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (gone(pid)) return true;
    ::kill(pid, SIGKILL);
    // Allows about a second, 100 times 10 ms, for SIGKILL to take effect.
    for (int i = 0; i < 100 && !gone(pid); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return gone(pid);
}
