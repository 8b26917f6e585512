#include "hook_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "descriptor.h"

extern char** environ;

namespace {

// The timer's environment without its own WBTIMER_ variables (a timer started by a hook must not
// hand on its event), then the hook's.
std::vector<std::string> environment_with(const std::vector<std::string>& variables) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "WBTIMER_", 8) != 0) all.emplace_back(*entry);
    }
    all.insert(all.end(), variables.begin(), variables.end());
    return all;
}

// The input in a pipe whose other end the hook reads: written whole before the hook starts, so
// that a hook that never reads it cannot make the timer wait, nor one that ends at once signal it.
int input_pipe(const std::string& input, int& error) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    Descriptor write_end(ends[1]);
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(ends[1], input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Larger than the pipe holds: the hook gets what fitted.
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    return ends[0];
}

// Each action of the child in turn, and its attributes: a group of its own, no inherited signal
// mask and every signal at its default (the timer ignores SIGXFSZ and others, which exec keeps).
class SpawnSetUp {
public:
    SpawnSetUp(const std::string& folder, int input, int error_output) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
        posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, error_output, STDERR_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetUp() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetUp(const SpawnSetUp&) = delete;
    SpawnSetUp& operator=(const SpawnSetUp&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

StartedHook start_hook(const std::string& path, const std::string& folder,
                       const std::vector<std::string>& variables, const std::string& input) {
    StartedHook started;
    const Descriptor stdin_end(input_pipe(input, started.error));
    if (stdin_end.get() < 0) return started;
    int error_ends[2];
    if (::pipe2(error_ends, O_CLOEXEC) != 0) {
        started.error = errno;
        return started;
    }
    const Descriptor write_end(error_ends[1]);
    // Only the timer's end waits for nothing: the hook writes as it would to a terminal.
    ::fcntl(error_ends[0], F_SETFL, O_NONBLOCK);

    const std::vector<std::string> environment = environment_with(variables);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};

    const SpawnSetUp set_up(folder, stdin_end.get(), write_end.get());
    pid_t pid = -1;
    // posix_spawn, not posix_spawnp: the path is the file, never looked up; and a file that the
    // kernel will not run (no #! line) is not handed to a shell either.
    const int error =
        ::posix_spawn(&pid, path.c_str(), set_up.actions(), set_up.attributes(), argv, envp.data());
    if (error != 0) {
        ::close(error_ends[0]);
        started.error = error;
        return started;
    }
    started.pid = pid;
    started.error_output = error_ends[0];
    return started;
}
