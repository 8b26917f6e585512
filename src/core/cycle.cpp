#include "cycle.h"

#include "translatable.h"

std::optional<Period> period_of_preset(int preset) {
    if (preset < 1 || preset > 3) return std::nullopt;
    return static_cast<Period>(preset);
}

const char* period_word(Period period) {
    switch (period) {
        case Period::Work:
            return "work";
        case Period::ShortBreak:
            return "short-break";
        case Period::LongBreak:
            return "long-break";
    }
    return "work";
}

const char* period_name(Period period) {
    switch (period) {
        case Period::Work:
            return N_("作業時間");
        case Period::ShortBreak:
            return N_("短い休憩");
        case Period::LongBreak:
            return N_("長い休憩");
    }
    return N_("作業時間");
}

void Cycle::started(Period period, Clock::time_point now) {
    if (rested_long(now)) works_done_ = 0;
    // The long break closes the round whether or not it runs to its end: what follows is work
    // and a new count.
    if (period == Period::LongBreak) works_done_ = 0;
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
    if (current_ == Period::Work) ++works_done_;
    current_finished_ = true;
    resting_since_ = now;
}

Period Cycle::next(Clock::time_point now) const {
    if (!current_ || rested_long(now)) return Period::Work;
    return after_current();
}

Period Cycle::after_current() const {
    if (current_ != Period::Work) return Period::Work;
    // A work period that runs or is paused is counted as if it ends: its break is what comes.
    const long done = works_done_ + (current_finished_ ? 0 : 1);
    return every_ > 0 && done >= every_ ? Period::LongBreak : Period::ShortBreak;
}

std::optional<Cycle::Clock::time_point> Cycle::fresh_start_at(Clock::time_point now) const {
    if (!resting_since_ || next(now) == Period::Work) return std::nullopt;
    return *resting_since_ + kFreshStartAfter;
}

bool Cycle::rested_long(Clock::time_point now) const {
    return resting_since_ && now - *resting_since_ >= kFreshStartAfter;
}
