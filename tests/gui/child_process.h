// A helper program a test starts and ends by its own process id, so that nothing else on the
// machine that happens to share its name is touched, and a failed assertion still ends it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Starts argv[0] (looked up in PATH) with its standard output on a pipe to this process.
    explicit ChildProcess(const std::vector<std::string>& argv);
    // Ends the program (SIGTERM, then SIGKILL if it lingers) unless it has ended already.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether the program could be started.
    bool started() const { return pid_ > 0; }

    // The next line of its output without the line break; nothing if it ends its output or
    // writes no whole line within the timeout.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);

    // Its wait status once it has ended; nothing if it still runs after the timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;  // output read past the last line handed out
    std::optional<int> status_;
};
