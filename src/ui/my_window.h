// The main window: three presets, the remaining time, pause and resume, and the small buttons.
#pragma once

#include <wx/frame.h>

#include <memory>

#include "countdown.h"
#include "hot_keys.h"
#include "ini_file.h"
#include "tick_timer.h"

struct ConfigStartup;
class wxBitmapButton;
class wxButton;
class wxPanel;
class wxStaticText;

class MyWindow : public wxFrame {
public:
    MyWindow();
    ~MyWindow() override;

    // (Re-)registers the eight hot keys with the modifiers the settings hold now.
    void shotKeySet();
    // Sets the three preset buttons to the stored minutes followed by 分.
    void relabel_presets();

    IniFile inifile;
    Countdown countdown;

    wxPanel* panel = nullptr;
    wxButton* button1 = nullptr;
    wxButton* button2 = nullptr;
    wxButton* button3 = nullptr;
    wxBitmapButton* btnStop = nullptr;
    wxStaticText* stext = nullptr;
    wxBitmapButton* btnMini = nullptr;
    wxBitmapButton* btnLog = nullptr;
    wxBitmapButton* btnHelp = nullptr;
    wxBitmapButton* btnSetting = nullptr;

private:
    void build_controls();
    void build_layout();
    void bind_events();
    void tell_about_startup(const ConfigStartup& startup);

    void timer_start1(wxCommandEvent& event);
    void timer_start2(wxCommandEvent& event);
    void timer_start3(wxCommandEvent& event);
    void start_preset(int preset);
    void timer_start(long minutes);
    void timer_stop(wxCommandEvent& event);
    void toggle();
    void OnTimer(wxTimerEvent& event);
    void timerLog();
    void give_end_notice();
    void show_stop_image(const char* path);
    void on_hot_key(int id);

    void miniDis(wxCommandEvent& event);
    void logDis(wxCommandEvent& event);
    void helpDis(wxCommandEvent& event);
    void configDis(wxCommandEvent& event);

    std::unique_ptr<TickTimer> timer;
    std::unique_ptr<HotKeyBackend> hot_keys;
    bool told_log_write_failure = false;
};
