// What the command line, the session bus and the panel can ask of the running timer. Each does
// what the matching button does.
#pragma once

#include "preset.h"
#include "started_by.h"

class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual void start_preset(Preset preset, StartedBy by) = 0;
    // Starts the period that comes next in the cycle, as its preset button would.
    virtual void start_next(StartedBy by) = 0;
    virtual void toggle_pause() = 0;
    // Shows and raises the main window, opening a new one if it was closed.
    virtual void show_main_window() = 0;
    // Shows and raises the statistics window, opening it if it is not open.
    virtual void show_statistics() = 0;
};
