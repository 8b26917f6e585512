// One countdown at a time: its state, its counter and what it says to show. The session turns
// clicks and ticks into these calls; nothing here knows about windows or clocks.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

enum class CountdownState {
    Idle,      // nothing started yet
    Running,   // ticking
    Paused,    // stopped by the toggle, unfinished
    Finished,  // stopped after completing; the counter is 0
};

enum class ToggleResult {
    Ignored,  // nothing was ever started, or the countdown has finished
    Paused,
    Resumed,
};

struct TickResult {
    std::string label;  // mm:ss
    bool completed = false;
};

class Countdown {
public:
    // The longest countdown: its seconds, and the one tick that shows 00:00, must fit the 32 bits
    // in which the session bus tells the time left (about 136 years).
    static constexpr long kMostMinutes =
        static_cast<long>((std::numeric_limits<std::uint32_t>::max() - 1) / 60);

    // Abandons whatever runs or is paused and starts minutes anew. False (and nothing changes)
    // when minutes is negative or beyond kMostMinutes.
    bool start(long minutes);

    ToggleResult toggle();

    // More minutes for the countdown: added to one that runs or is paused; a finished one goes
    // on for them, as the same run (its minutes_text counts them all). False, and nothing
    // changes, when nothing was started, or the whole would be more than kMostMinutes.
    bool extend(long minutes);

    // Adds seconds back to a countdown that runs or is paused, never beyond its length: time
    // that was counted while nobody was there. The label shows the time left as it was then.
    void give_back(long seconds);
    // Takes a countdown that runs on to counter at once, never up: time that passed while its
    // ticks could not come (the machine slept).
    void count_down_to(long counter);
    // Completes a countdown that runs or is paused now, as its last tick would.
    void finish_now();

    // One tick: the label for the remaining time, then either one second less or completion.
    // Nothing when no countdown is running.
    std::optional<TickResult> tick();

    CountdownState state() const { return state_; }
    long counter() const { return counter_; }
    // While it runs or is paused, the seconds its label shows from the next tick on, plus the
    // one it shows now: what is left until it completes. 0 otherwise.
    long seconds_left() const;
    // What the time label shows: "00:00" until the first tick, then the last tick's text. A start
    // leaves it alone; the new countdown's first tick replaces it, or a pause before that.
    const std::string& shown_time() const { return shown_time_; }
    // The minutes of the countdown started last, in ASCII digits without leading zeros.
    const std::string& minutes_text() const { return minutes_text_; }

private:
    CountdownState state_ = CountdownState::Idle;
    long counter_ = 0;
    long length_ = 0;  // seconds, as started
    std::string shown_time_ = "00:00";
    std::string minutes_text_;
};

// Minutes and seconds, each at least two digits: 60:00, 05:09, 00:00.
std::string remaining_text(long seconds);

// The state as one lower-case word, as the command line and the session bus report it.
const char* state_word(CountdownState state);
