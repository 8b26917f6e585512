#include "local_clock.h"

#include <algorithm>
#include <ctime>

namespace {

using Clock = std::chrono::system_clock;

std::tm local_tm(Clock::time_point when) {
    const std::time_t t = Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The date days after when's, with the clock at minute; the daylight flag as asked.
std::tm wall_time(const std::tm& date, int days, int minute, int daylight) {
    std::tm wall{};
    wall.tm_year = date.tm_year;
    wall.tm_mon = date.tm_mon;
    wall.tm_mday = date.tm_mday + days;
    wall.tm_hour = minute / 60;
    wall.tm_min = minute % 60;
    wall.tm_isdst = daylight;
    return wall;
}

bool shows(std::time_t t, const std::tm& expected) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_year == expected.tm_year && local.tm_mon == expected.tm_mon &&
           local.tm_mday == expected.tm_mday && local.tm_hour == expected.tm_hour &&
           local.tm_min == expected.tm_min;
}

}  // namespace

LocalDayTime local_day_time(Clock::time_point when) {
    const std::tm local = local_tm(when);
    return {(local.tm_wday + 6) % 7, local.tm_hour * 60 + local.tm_min};
}

std::vector<Clock::time_point> local_readings(Clock::time_point when, int days, int minute) {
    const std::tm date = local_tm(when);
    // The date itself, at noon, which every zone has: the 31st plus one is the 1st.
    std::tm noon = wall_time(date, days, 12 * 60, -1);
    std::mktime(&noon);
    std::tm expected = wall_time(noon, 0, minute, -1);
    std::tm wall = wall_time(noon, 0, minute, -1);
    const std::time_t t = std::mktime(&wall);
    std::vector<Clock::time_point> found;
    if (t == -1) return found;
    // Skipped, mktime reads it with the offset of the moment before the clocks moved.
    found.push_back(Clock::from_time_t(t));
    if (!shows(t, expected)) return found;
    // In an hour the clocks repeat, the other reading is as far off as they moved: an hour
    // almost everywhere, half of one on Lord Howe Island.
    for (const std::time_t shift : {-3600, -1800, 1800, 3600}) {
        if (shows(t + shift, expected)) found.push_back(Clock::from_time_t(t + shift));
    }
    std::sort(found.begin(), found.end());
    return found;
}

Clock::time_point next_local_time(Clock::time_point now, int minute) {
    for (int days = 0; days <= 2; ++days) {
        for (const Clock::time_point at : local_readings(now, days, minute)) {
            if (at > now) return at;
        }
    }
    return now + std::chrono::hours(24);
}
