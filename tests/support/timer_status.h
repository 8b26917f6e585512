// The real program's answer to --status, which is how the tests look at a timer in another
// process.
#pragma once

#include <chrono>
#include <map>
#include <string>

// The first line `program --status` prints for the timer of folder (this process's folder when
// empty), with the given environment on top of this one's: the state and the time, without the
// line feed; "" when it fails.
std::string timer_status(const std::string& program,
                         const std::map<std::string, std::string>& environment = {},
                         const std::string& folder = {});

// The period its second line names ("work" of "next work"); "" when it fails.
std::string timer_next_period(const std::string& program,
                              const std::map<std::string, std::string>& environment = {},
                              const std::string& folder = {});

// Asks until the first line matches the regular expression; false if it never did within the
// timeout. A running countdown moves on meanwhile, so patterns allow for the seconds that pass.
bool wait_for_timer_status(const std::string& program, const std::string& pattern,
                           const std::map<std::string, std::string>& environment = {},
                           const std::string& folder = {},
                           std::chrono::milliseconds timeout = std::chrono::seconds(15));
