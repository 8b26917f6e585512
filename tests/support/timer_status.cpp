/*
 * Starts the program anew with --status for each question and picks one line out of what it
 * printed. Both readers share one helper, which gives "" for a failed run or a line that is not
 * there, and the wait repeats the first-line question until its pattern matches.
 */
#include "timer_status.h"

#include <regex>

#include "child_process.h"
#include "wait_until.h"

namespace {

// Line number index (0 first) of what --status prints, without the line feed.
std::string status_line(const std::string& program,
                        const std::map<std::string, std::string>& environment,
                        const std::string& folder, int index) {
    ChildProcess ask({program, "--status"}, ChildProcess::Options{environment, folder, "", -1});
    if (ask.exit_code() != 0) return "";
    const std::string output = ask.output();
    std::size_t start = 0;
    // Each pass moves start just past one line feed: for index 1 and "a\nnext work\n" it goes from
    // 0 to 2. Too few line feeds give "".
    for (int i = 0; i < index; ++i) {
        start = output.find('\n', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    const std::size_t end = output.find('\n', start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string timer_status(const std::string& program,
                         const std::map<std::string, std::string>& environment,
                         const std::string& folder) {
    return status_line(program, environment, folder, 0);
}

std::string timer_next_period(const std::string& program,
                              const std::map<std::string, std::string>& environment,
                              const std::string& folder) {
    const std::string line = status_line(program, environment, folder, 1);
    const std::string prefix = "next ";
    // Searching backwards from position 0 tests the start of the line only: "next work" gives
    // "work", and a line without the prefix gives "".
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "";
}

bool wait_for_timer_status(const std::string& program, const std::string& pattern,
                           const std::map<std::string, std::string>& environment,
                           const std::string& folder, std::chrono::milliseconds timeout) {
    // Compiled once, so a malformed pattern throws before any process is started. The pattern has
    // to match the whole line, not a part of it.
    const std::regex expected(pattern);
    // Each look starts a process: a short pause between them leaves the machine to the timer.
    return wait_until(
        [&] { return std::regex_match(timer_status(program, environment, folder), expected); },
        timeout, std::chrono::milliseconds(100));
}
