// Which period comes next. After a work period, a short break, or a long break once every N work
// periods; after either break, work. The periods are the presets. The session tells it what
// starts, pauses, resumes and ends, with the wall-clock time; nothing here has a clock of its own.
#pragma once

#include <chrono>
#include <optional>

#include "preset.h"

class Cycle {
public:
    using Clock = std::chrono::system_clock;

    // A rest this long, with nothing running (finished, paused, or no window), starts the cycle
    // afresh, as a long break does: the next morning begins with work and a new count.
    // Wall-clock time, so that a night of suspend counts.
    static constexpr std::chrono::hours kFreshStartAfter{1};

    // long_break_every: the long break comes after this many work periods; 0 never.
    explicit Cycle(long long_break_every) : every_(long_break_every) {}

    // Takes effect at once: a count already at or beyond the new N makes the next break long.
    void set_long_break_every(long long_break_every) { every_ = long_break_every; }

    // A countdown of period starts, however it was started.
    void started(Preset period, Clock::time_point now);
    // The running countdown was paused.
    void paused(Clock::time_point now);
    // The paused countdown goes on.
    void resumed(Clock::time_point now);
    // The running countdown completed.
    void finished(Clock::time_point now);

    Preset next(Clock::time_point now) const;

    // Where the period started last stands in the round of N work periods that the long break
    // closes: work is the number-th of them, a short break follows the number-th; of is N. Nothing
    // before any start, for the long break, or when no long break comes (N = 0).
    struct Place {
        long number = 0;
        long of = 0;
    };
    std::optional<Place> place() const;

    // When next() turns to work by itself (the rest reaches an hour); nothing while a countdown
    // runs or when it is already work.
    std::optional<Clock::time_point> fresh_start_at(Clock::time_point now) const;

private:
    bool rested_long(Clock::time_point now) const;
    Preset after_current() const;

    long every_;
    std::optional<Preset> current_;  // the period started last: running, paused or finished
    bool current_finished_ = false;
    long works_done_ = 0;
    std::optional<Clock::time_point> resting_since_;  // nothing has run since then
};
