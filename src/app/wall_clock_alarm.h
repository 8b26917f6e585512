// One call at an instant of the wall clock, on the main loop: a timer of the kernel's on the
// wall clock (timerfd, CLOCK_REALTIME, absolute), so that it comes when the clock shows the
// instant however the machine slept or the clock was set meanwhile; a timer on the monotonic
// clock would come as much later as the machine slept.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "glib_ptr.h"

class WallClockAlarm {
public:
    using Instant = std::chrono::system_clock::time_point;

    // fired runs from the main loop when the alarm goes off.
    explicit WallClockAlarm(std::function<void()> fired);
    ~WallClockAlarm();
    WallClockAlarm(const WallClockAlarm&) = delete;
    WallClockAlarm& operator=(const WallClockAlarm&) = delete;

    // Goes off at the instant (at once for one already past), instead of any set before; never
    // for nothing.
    void set(std::optional<Instant> at);

private:
    std::function<void()> fired_;
    int timer_ = -1;
    glib::Source watch_;
};
