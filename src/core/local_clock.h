// The local wall clock, in the process's zone (TZ, else /etc/localtime): what it shows at an
// instant, and the instants at which it shows a time of day. Working hours and a pause until an
// hour are read on it, so that 09:00 stays 09:00 across a change of the clocks.
#pragma once

#include <chrono>
#include <vector>

struct LocalDayTime {
    int weekday = 0;  // 0 Monday .. 6 Sunday
    int minute = 0;   // after the local midnight, 0..1439
};

LocalDayTime local_day_time(std::chrono::system_clock::time_point when);

// Every instant at which the local clock shows minute (0..1439) on the date days after when's
// local date, earliest first: two in an hour the clocks repeat; in an hour they skip, the one it
// would have been had they not moved yet (02:30 on the night New York goes forward is 03:30).
std::vector<std::chrono::system_clock::time_point> local_readings(
    std::chrono::system_clock::time_point when, int days, int minute);

// The first instant after now at which the local clock shows minute (0..1439): later today, or
// else tomorrow.
std::chrono::system_clock::time_point next_local_time(std::chrono::system_clock::time_point now,
                                                      int minute);
