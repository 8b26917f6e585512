#include "in_child.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Far beyond anything a passing child needs, yet a bound for a broken one.
constexpr unsigned kAlarmSeconds = 60;
constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
constexpr rlim_t kFullDiskFileSize = 4096;

}  // namespace

bool passes_in_child(const std::function<void()>& body, Privileges privileges) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (privileges == Privileges::Drop && ::geteuid() == 0 &&
            (::setgid(kUnprivilegedUid) != 0 || ::setuid(kUnprivilegedUid) != 0)) {
            ::_exit(2);
        }
        ::alarm(kAlarmSeconds);
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizers reserve far more address space than they use.
        const rlimit limit{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        // The child must never return into the test runner: it would run the remaining tests.
        int status = 3;
        try {
            body();
            status = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "child threw an unknown exception\n");
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "child ended by signal %d (%s)%s\n", WTERMSIG(status),
                     ::strsignal(WTERMSIG(status)), WTERMSIG(status) == SIGALRM ? ": it hung" : "");
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool passes_on_a_full_disk(const std::function<void()>& body) {
    return passes_in_child(
        [&] {
            // A write beyond the limit then fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kFullDiskFileSize, kFullDiskFileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            body();
        },
        Privileges::Drop);
}
