// Lists the finished countdowns, newest first, as stored in config.ini when it opens.
#pragma once

#include <wx/frame.h>

#include "ini_file.h"

class wxPanel;
class wxTextCtrl;

class LogWindow : public wxFrame {
public:
    LogWindow();

    IniFile inifile;
    wxPanel* panel = nullptr;
    wxTextCtrl* text = nullptr;
};

// 400 pixels, or 20 per slot when that is less.
int log_window_height(const IniFile& ini);
