// Told what the timer shows, for what shows it outside its window (the session bus, the panel).
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "countdown.h"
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
    // As the main window goes, with its countdown.
    virtual void main_window_closed() = 0;
};
