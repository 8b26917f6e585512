#include "countdown.h"

#include <algorithm>
#include <cstdio>
#include <limits>

bool Countdown::start(long minutes) {
    if (minutes < 0 || minutes > kMostMinutes) return false;
    minutes_text_ = std::to_string(minutes);
    counter_ = minutes * 60;
    length_ = counter_;
    state_ = CountdownState::Running;
    return true;
}

ToggleResult Countdown::toggle() {
    switch (state_) {
        case CountdownState::Idle:
        case CountdownState::Finished:
            // A finished countdown has nothing left to resume: going on at 0 would complete, log
            // and announce a run that never happened.
            return ToggleResult::Ignored;
        case CountdownState::Running:
            state_ = CountdownState::Paused;
            // Paused before its first tick, it shows its own time, not the one before it.
            if (counter_ == length_) shown_time_ = remaining_text(seconds_left());
            return ToggleResult::Paused;
        case CountdownState::Paused:
            state_ = CountdownState::Running;
            return ToggleResult::Resumed;
    }
    return ToggleResult::Ignored;
}

bool Countdown::extend(long minutes) {
    if (state_ == CountdownState::Idle || minutes <= 0) return false;
    const long total = std::stol(minutes_text_);
    if (minutes > kMostMinutes - total) return false;
    minutes_text_ = std::to_string(total + minutes);
    if (state_ == CountdownState::Finished) {
        // Counted afresh: the first tick shows the new minutes whole, as a start does.
        counter_ = minutes * 60;
        length_ = counter_;
        state_ = CountdownState::Running;
        return true;
    }
    // The label shows the time left at once, unless nothing has been counted yet.
    const bool ticked = counter_ < length_;
    counter_ += minutes * 60;
    length_ += minutes * 60;
    if (ticked) shown_time_ = remaining_text(seconds_left());
    return true;
}

void Countdown::give_back(long seconds) {
    if (seconds <= 0) return;
    if (state_ != CountdownState::Running && state_ != CountdownState::Paused) return;
    counter_ = std::min(length_, counter_ + std::min(seconds, length_));
    shown_time_ = remaining_text(seconds_left());
}

void Countdown::count_down_to(long counter) {
    if (state_ != CountdownState::Running || counter < 0 || counter >= counter_) return;
    counter_ = counter;
}

void Countdown::finish_now() {
    if (state_ != CountdownState::Running && state_ != CountdownState::Paused) return;
    counter_ = 0;
    shown_time_ = remaining_text(0);
    state_ = CountdownState::Finished;
}

std::optional<TickResult> Countdown::tick() {
    if (state_ != CountdownState::Running) return std::nullopt;
    TickResult result{remaining_text(counter_), counter_ == 0};
    shown_time_ = result.label;
    if (result.completed) {
        state_ = CountdownState::Finished;
    } else {
        --counter_;
    }
    return result;
}

long Countdown::seconds_left() const {
    if (state_ != CountdownState::Running && state_ != CountdownState::Paused) return 0;
    // Before the first tick the label still shows what it showed before; the countdown's own
    // length is what is left then.
    return std::min(counter_ + 1, length_);
}

std::string remaining_text(long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

const char* state_word(CountdownState state) {
    switch (state) {
        case CountdownState::Idle:
            return "idle";
        case CountdownState::Running:
            return "running";
        case CountdownState::Paused:
            return "paused";
        case CountdownState::Finished:
            return "finished";
    }
    return "idle";
}
