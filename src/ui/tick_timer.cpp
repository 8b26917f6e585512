#include "tick_timer.h"

#include <chrono>

void TickTimer::start_counting() {
    schedule_.start(TickSchedule::Clock::now());
    StartOnce(static_cast<int>(TickSchedule::kInterval.count()));
}

void TickTimer::schedule_next() {
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(
        schedule_.next_delay(TickSchedule::Clock::now()));
    StartOnce(static_cast<int>(delay.count()));
}
