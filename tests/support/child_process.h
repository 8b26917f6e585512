// A program a test starts, and ends by its own process id: never by name, since other tests run
// the same programs at the same time. It is ended when the object goes, so a failed assertion
// never leaves it behind, and when the test process dies, so a crash does not either.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    struct Options {
        // On top of this process's environment; an empty value unsets the variable.
        std::map<std::string, std::string> environment;
        std::string folder;    // where it runs; this process's folder when empty
        std::string log_path;  // its output and errors go to the end of this file; when empty,
                               // they are kept for output(), errors() and read_line()
        int extra_fd = -1;     // stays open in the child under the same number
    };

    // Starts argv[0], looked up in PATH unless it holds a slash.
    explicit ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
    // Stops it, as stop() does.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Its wait status once it has ended; nothing if it still runs after the timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // Its exit code once it has ended normally; -1 if it was killed or still runs.
    int exit_code(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    void kill(int signal);
    // SIGTERM, then SIGKILL if it has not ended within the grace time; waits for it.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

    // What it has written so far, when kept.
    std::string output() const;
    std::string errors() const;
    // The next line of its output without the line feed; nothing if no whole line comes within
    // the timeout.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string output_folder_;  // holds the kept output, removed with the object
    std::string output_path_;
    std::string errors_path_;
    std::size_t lines_read_to_ = 0;  // how far read_line has consumed the output
};

// Ends a process that is not this one's child (one a bus daemon started): SIGTERM, then SIGKILL
// after the grace time. True once it is gone.
bool end_foreign_process(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(3));
