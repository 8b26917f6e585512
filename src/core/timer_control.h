// What the command line, the session bus and the panel can ask of the running timer. Each does
// what the matching button does.
#pragma once

#include <string>

#include "break_answer.h"
#include "preset.h"
#include "started_by.h"

class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual void start_preset(Preset preset, StartedBy by) = 0;
    // Starts the period that comes next in the cycle, as its preset button would.
    virtual void start_next(StartedBy by) = 0;
    virtual void toggle_pause() = 0;
    // Shows and raises the main window, opening a new one if it was closed. activation_token:
    // what the desktop gave the one who asks, to let the window take the focus (a Wayland
    // activation token or an X11 startup id); empty when there is none.
    virtual void show_main_window(const std::string& activation_token) = 0;
    // Shows and raises the statistics window, opening it if it is not open.
    virtual void show_statistics() = 0;
    // More minutes for the period that runs, is paused or has just ended (0: the settings'
    // extend_minutes); false when there is nothing to extend.
    virtual bool extend(long minutes) = 0;
    // Sets the task of the current and next work periods, as normalize_task keeps it and
    // task_fits allows; empty clears it.
    virtual void set_task(const std::string& task) = 0;
    // Ends the timer, as the panel menu's last entry does.
    virtual void quit() = 0;
    // A pause for a while: minutes from now (1..kMostPauseMinutes), or until the local clock
    // next shows a time of day (minutes after midnight); it all goes on by itself at its end.
    virtual void pause_for(long minutes) = 0;
    virtual void pause_until(int minute_of_day) = 0;
    // The break screen's postpone and skip (TimerSession::postpone, skip), with the reason where
    // the level or the state does not allow them.
    virtual BreakAnswer postpone() = 0;
    virtual BreakAnswer skip() = 0;
};
