// Lists the finished countdowns, newest first, as stored in config.ini when it opens.
#pragma once

#include <wx/frame.h>

#include "ini_file.h"

class LogWindow : public wxFrame {
public:
    // The name of its text control, for finding it with FindWindowByName.
    static constexpr const char* kTextName = "log_text";

    LogWindow();
};

// 400 pixels, or 20 per slot when that is less.
int log_window_height(const IniFile& ini);
