// The session's clock: the wall-clock time, the monotonic time, the one-second ticks of a running
// countdown and one wake-up at a given instant. The program's runs on the toolkit's timers; the
// tests' is moved by hand, so that a whole cycle of periods runs in no time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

class SessionClock {
public:
    using WallClock = std::chrono::system_clock;
    using SteadyClock = std::chrono::steady_clock;

    virtual ~SessionClock() = default;

    // May step when the clock is set; the ticks do not follow it.
    virtual WallClock::time_point now() const = 0;
    // Never steps, and stands still while the machine sleeps, as the ticks do.
    virtual SteadyClock::time_point steady_now() const = 0;

    // Calls tick once a second, the first time a second from now, until stop_ticks or the next
    // start_ticks. Ticks due while the thread was busy are not made up.
    virtual void start_ticks(std::function<void()> tick) = 0;
    virtual void stop_ticks() = 0;

    // Calls wake once at the instant, instead of any wake-up asked for before; none when the
    // instant is nothing.
    virtual void wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) = 0;
};
