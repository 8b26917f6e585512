// The running timer of one folder: the toolkit's application object. It holds the folder, serves
// the control interface, keeps the item in the desktop's panel, the history and the main window,
// opening a new one when asked after it closed.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

#include "command_line.h"
#include "main_window.h"
#include "timer_control.h"

class FolderLock;
class RunHistory;

class DesktopPresence;

class TimerApp : public wxApp, private TimerControl, private TimerListener {
public:
    // first: what the command line asked for (Run, Start, Next, Show or Stats). lock may be one
    // that could not be taken (a folder without locks): the timer then runs unguarded.
    TimerApp(std::unique_ptr<FolderLock> lock, ParsedCommand first);
    ~TimerApp() override;

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

private:
    MainWindow* open_main_window();
    void join_desktop(const std::string& folder);

    // TimerControl
    void start_preset(int preset, StartedBy by) override;
    void start_next(StartedBy by) override;
    void toggle_pause() override;
    void show_main_window() override;
    void show_statistics() override;

    // TimerListener
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    void period_started(Period period, bool automatic) override;
    void period_ended(const PeriodEnd& end) override;
    void next_period_changed(Period next) override;
    void main_window_closed() override;

    std::unique_ptr<FolderLock> lock_;
    ParsedCommand first_;
    MainWindow* main_window_ = nullptr;  // cleared as the window goes
    // Outlives every window: the statistics windows follow it, and go only as the toolkit ends.
    std::unique_ptr<RunHistory> history_;
    std::unique_ptr<DesktopPresence> presence_;
};
