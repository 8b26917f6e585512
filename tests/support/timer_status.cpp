#include "timer_status.h"

#include <regex>

#include "child_process.h"
#include "wait_until.h"

std::string timer_status(const std::string& program,
                         const std::map<std::string, std::string>& environment,
                         const std::string& folder) {
    ChildProcess ask({program, "--status"}, ChildProcess::Options{environment, folder, "", -1});
    if (ask.exit_code() != 0) return "";
    std::string line = ask.output();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

bool wait_for_timer_status(const std::string& program, const std::string& pattern,
                           const std::map<std::string, std::string>& environment,
                           const std::string& folder, std::chrono::milliseconds timeout) {
    const std::regex expected(pattern);
    // Each look starts a process: a short pause between them leaves the machine to the timer.
    return wait_until(
        [&] { return std::regex_match(timer_status(program, environment, folder), expected); },
        timeout, std::chrono::milliseconds(100));
}
