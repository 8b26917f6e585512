// Told what the timer shows, for what shows it outside its window (the session bus, the panel).
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "countdown.h"
#include "cycle.h"
#include "period_end.h"
#include "timer_settings.h"

class TimerListener {
public:
    virtual ~TimerListener() = default;
    // After every change of the countdown's state or of the time its label shows. ends_at: while
    // it runs, the wall-clock instant it completes (its label shows 00:00); it changes only when
    // the countdown is started, paused, resumed or finished.
    virtual void countdown_changed(
        const Countdown& countdown,
        std::optional<std::chrono::system_clock::time_point> ends_at) = 0;
    // After the preset buttons were labelled anew (at start and after a settings save).
    virtual void presets_changed(const std::array<std::string, kPresetCount>& labels) = 0;
    // A countdown of period was started. automatic: the cycle started it when the one before ended
    // (or when the session was unlocked after that); otherwise the user did, in whatever way.
    virtual void period_started(Period period, bool automatic) = 0;
    // A countdown completed: after the log entry and the timer's own sound or message, before
    // the next period starts by itself, if it does.
    virtual void period_ended(const PeriodEnd& end) = 0;
    // Which period comes next changed: at every start and end, after a settings save, after an
    // hour's rest, and when the window opens.
    virtual void next_period_changed(Period next) = 0;
    // As the main window goes, with its countdown.
    virtual void main_window_closed() = 0;
};
