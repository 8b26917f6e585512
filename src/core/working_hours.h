// The user's working hours on the local clock: a week of ranges (timer_settings.h's
// working_week), a range past midnight reaching into the next day. None at all is no limit: the
// timer is within its working hours all the time.
#pragma once

#include <chrono>
#include <optional>

#include "day_ranges.h"

class WorkingHours {
public:
    using Instant = std::chrono::system_clock::time_point;

    explicit WorkingHours(WeekRanges week = {});

    // Whether any day has a range: otherwise nothing is ever outside them.
    bool set() const { return set_; }
    // A day without ranges is a day off, once any day has some; a day whose row cannot be read
    // is within them all day, so that a typo holds nothing back.
    bool within(Instant when) const;
    // The next instant after when at which a range begins or ends; nothing when none is set.
    std::optional<Instant> next_change(Instant when) const;

private:
    WeekRanges week_;
    bool set_ = false;
};
