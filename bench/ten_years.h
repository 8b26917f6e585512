// Ten years of runs as the log would hold them, for the history's benchmarks: a working day is
// four rounds of 25 minutes' work and 5 minutes' break (the third break long) and three more
// work runs in the afternoon, some days past midnight; eleven runs a day, about 40,000 in ten
// years.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "calendar.h"

inline std::string ten_years_time_text(std::int64_t local) {
    const Date d = Date::of_local_seconds(local);
    const std::int64_t s = local - d.local_midnight();
    char out[32];
    std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                  static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return out;
}

// The log entries of the years up to today, oldest first.
inline std::vector<std::string> years_of_log(Date today, int years) {
    std::vector<std::string> log;
    for (Date day = today.plus_months(-12 * years); day <= today; day = day.plus_days(1)) {
        std::int64_t t = day.local_midnight() + 9 * 3600 + (day.days() % 5) * 60;
        const auto run = [&](long minutes) {
            log.push_back(std::to_string(minutes) + "分," + ten_years_time_text(t) + "," +
                          ten_years_time_text(t + minutes * 60 + 1));
            t += minutes * 60 + 90;
        };
        for (int round = 0; round < 4; ++round) {
            run(25);
            run(round == 2 ? 15 : 5);
        }
        t += (day.days() % 7 == 0 ? 14 : 4) * 3600;  // some days go on past midnight
        for (int i = 0; i < 3; ++i) run(25);
    }
    return log;
}

inline std::vector<std::string> ten_years_of_log(Date today) { return years_of_log(today, 10); }
