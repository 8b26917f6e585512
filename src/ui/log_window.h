// Lists the finished countdowns, newest first, as stored in config.ini when it opens, with a
// button to the statistics of the history.
#pragma once

#include <wx/frame.h>

#include <functional>

#include "ini_file.h"

class LogWindow : public wxFrame {
public:
    // The names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kTextName = "log_text";
    static constexpr const char* kStatisticsName = "log_statistics";

    // show_statistics: what the statistics button does (the application's command, as the
    // panel's entry); without it the button is greyed.
    explicit LogWindow(std::function<void()> show_statistics = {});
};

// 400 pixels, or 20 per slot when that is less.
int log_window_height(const IniFile& ini);
