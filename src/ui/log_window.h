// Lists the finished countdowns, newest first, as stored in config.ini when it opens, with a
// button to the statistics of the history.
#pragma once

#include <wx/frame.h>

#include "ini_file.h"

class RunHistory;

class LogWindow : public wxFrame {
public:
    // The names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kTextName = "log_text";
    static constexpr const char* kStatisticsName = "log_statistics";

    // history, when given, must outlive the window (the timer's does); without one the
    // statistics button is greyed.
    explicit LogWindow(RunHistory* history = nullptr);
};

// 400 pixels, or 20 per slot when that is less.
int log_window_height(const IniFile& ini);
