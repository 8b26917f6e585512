#include "cycle.h"

#include <algorithm>

void Cycle::started(Preset period, Clock::time_point now) {
    if (rested_long(now)) works_done_ = 0;
    // The long break closes the round whether or not it runs to its end: what follows is work
    // and a new count.
    if (period == Preset::LongBreak) works_done_ = 0;
    current_ = period;
    current_finished_ = false;
    resting_since_.reset();
}

void Cycle::paused(Clock::time_point now) { resting_since_ = now; }

void Cycle::resumed(Clock::time_point now) {
    // The period goes on, but the round it belonged to is over.
    if (rested_long(now)) works_done_ = 0;
    resting_since_.reset();
}

void Cycle::finished(Clock::time_point now) {
    if (current_ == Preset::Work) ++works_done_;
    current_finished_ = true;
    resting_since_ = now;
}

Preset Cycle::next(Clock::time_point now) const {
    if (!current_ || rested_long(now)) return Preset::Work;
    return after_current();
}

Preset Cycle::after_current() const {
    if (current_ != Preset::Work) return Preset::Work;
    // A work period that runs or is paused is counted as if it ends: its break is what comes.
    const long done = works_done_ + (current_finished_ ? 0 : 1);
    return every_ > 0 && done >= every_ ? Preset::LongBreak : Preset::ShortBreak;
}

std::optional<Cycle::Place> Cycle::place() const {
    if (!current_ || every_ <= 0 || current_ == Preset::LongBreak) return std::nullopt;
    // A work period that ended is counted already; one that runs is the next.
    const long number =
        current_ == Preset::Work && !current_finished_ ? works_done_ + 1 : works_done_;
    if (number < 1) return std::nullopt;
    return Place{std::min(number, every_), every_};
}

std::optional<Cycle::Clock::time_point> Cycle::fresh_start_at(Clock::time_point now) const {
    if (!resting_since_ || next(now) == Preset::Work) return std::nullopt;
    return *resting_since_ + kFreshStartAfter;
}

bool Cycle::rested_long(Clock::time_point now) const {
    return resting_since_ && now - *resting_since_ >= kFreshStartAfter;
}
