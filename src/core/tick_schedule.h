// When the next one-second tick is due, on the monotonic clock.
//
// A plain periodic toolkit timer re-arms itself after each tick has been handled, so the handling
// time accumulates (about 2 ms a tick on GTK: seconds over a long countdown). Here every tick is
// due exactly one interval after the previous one was due, so lateness never adds up. A tick that
// comes more than a whole interval late (the thread was busy playing a sound) is not made up: the
// schedule restarts from it.
#pragma once

#include <chrono>

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{1000};

    // Starts (or resumes) counting: the first tick is due one interval from now.
    void start(Clock::time_point now) { due_ = now + kInterval; }

    // Called as a tick fires; returns how long to wait for the next one.
    Clock::duration next_delay(Clock::time_point now) {
        if (now - due_ > kInterval) {
            due_ = now + kInterval;
        } else {
            due_ += kInterval;
        }
        return due_ > now ? due_ - now : Clock::duration::zero();
    }

    Clock::time_point due() const { return due_; }

private:
    Clock::time_point due_{};
};
