// The session's clock on the toolkit's timers: ticks from a one-shot timer re-armed for each
// tick's due time on the monotonic clock (TickSchedule), so that they do not drift however long a
// countdown runs, and the wake-up from another.
#pragma once

#include <functional>

#include "function_timer.h"
#include "session_clock.h"
#include "tick_schedule.h"

class ToolkitClock : public SessionClock {
public:
    ToolkitClock();
    ~ToolkitClock() override;
    ToolkitClock(const ToolkitClock&) = delete;
    ToolkitClock& operator=(const ToolkitClock&) = delete;

    WallClock::time_point now() const override { return WallClock::now(); }
    SteadyClock::time_point steady_now() const override { return SteadyClock::now(); }
    void start_ticks(std::function<void()> tick) override;
    void stop_ticks() override;
    void wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) override;

private:
    void on_tick();

    FunctionTimer ticks_;
    TickSchedule schedule_;
    std::function<void()> tick_;
    FunctionTimer wake_;
    std::function<void()> wake_call_;
};
