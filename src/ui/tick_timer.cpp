#include "tick_timer.h"

#include <algorithm>
#include <chrono>

void TickTimer::start_counting() {
    schedule_.start(TickSchedule::Clock::now());
    StartOnce(static_cast<int>(TickSchedule::kInterval.count()));
}

void TickTimer::schedule_next() {
    // GLib wakes up to a millisecond after a timeout is due, since it rounds its poll timeout up
    // to whole milliseconds; arming for the whole milliseconds before the due time centres the
    // ticks on it instead of always landing late.
    const auto delay = std::chrono::floor<std::chrono::milliseconds>(
        schedule_.next_delay(TickSchedule::Clock::now()));
    StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(delay.count(), 1)));
}
