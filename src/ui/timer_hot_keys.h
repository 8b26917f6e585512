// The timer's system-wide hot keys while its window is open: each press goes to the session as
// the matching button's click would, and keys that cannot be had are told once, in front of the
// window.
#pragma once

#include <wx/string.h>

#include <memory>
#include <string>

#include "desktop_hot_keys.h"
#include "ini_file.h"

class TimerSession;
class wxWindow;

class TimerHotKeys {
public:
    // session and settings must outlive the keys; messages stand in front of window. settings
    // keeps what was told once in this folder.
    TimerHotKeys(TimerSession& session, wxWindow* window, IniFile& settings);

    // Binds the keys with the modifiers the settings hold now: at start and after every save.
    void bind(const IniFile& settings);

    // What the settings window says about the keys; empty when there is nothing to say.
    wxString note() const;

private:
    void on_action(HotKeyAction action);
    void on_holding(const HotKeyHolding& holding);

    // Whether the box that says this desktop registers no keys was shown in this folder before,
    // and if not, that it is now.
    bool told_no_shortcuts_before();

    TimerSession& session_;
    wxWindow* window_;
    IniFile& settings_;
    std::string told_refused_keys_;  // the keys last said to be refused
    std::unique_ptr<DesktopHotKeys> keys_;
};
