// The process's local time zone (TZ, else /etc/localtime): which offset from UTC held at an
// instant, and which instants a local wall-clock time names. Read when the object is made, so a
// test that sets TZ first gets that zone, and nothing here reads the clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "calendar.h"

// A moment as it was lived: seconds since the epoch (UTC) and the local offset that held then.
struct Instant {
    std::int64_t utc = 0;
    std::int32_t offset = 0;  // seconds east of UTC

    // Seconds since 1970-01-01 00:00 on the local clock of that moment.
    std::int64_t local() const { return utc + offset; }
    Date date() const { return Date::of_local_seconds(local()); }
    bool operator==(const Instant& o) const { return utc == o.utc && offset == o.offset; }
};

class LocalZone {
public:
    LocalZone();

    std::int32_t offset_at(std::int64_t utc) const;
    Instant at(std::int64_t utc) const { return {utc, offset_at(utc)}; }
    // Whole seconds, cut as the log's time texts cut them.
    Instant at(std::chrono::system_clock::time_point when) const;
    Date today(std::chrono::system_clock::time_point now) const { return at(now).date(); }

    // Every instant at which the local clock showed this time, earliest first: none in the hour
    // skipped when clocks go forward, two in the hour repeated when they go back.
    std::vector<std::int64_t> readings(std::int64_t local) const;

    // The instant a local wall-clock time stands for. In a repeated hour: the earlier reading,
    // unless it falls before not_before while the later one does not (an end time read after
    // its start). In a skipped hour: as if the clock had not been moved yet (02:30 on the
    // spring-forward night in New York is 03:30 daylight time).
    std::int64_t instant_of(std::int64_t local, std::optional<std::int64_t> not_before = {}) const;

    // The first instant in (after, until] whose local date is day or later. The local date at
    // until must be day or later.
    std::int64_t day_start_between(Date day, std::int64_t after, std::int64_t until) const;
};
