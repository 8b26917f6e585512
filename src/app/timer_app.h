// The running timer of one folder: the toolkit's application object. It holds the folder, keeps
// the timer (its settings and session) and the history for as long as the program runs, serves
// the control interface, keeps the item in the desktop's panel, and opens the main window, again
// when asked after it closed.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

#include "command_line.h"
#include "main_window.h"
#include "timer_control.h"

class BreakMedia;
class BreakScreen;
class DesktopGoal;
class DesktopViews;
class DesktopIdleWatch;
class FolderLock;
class RunHistory;
class RunningTimer;

class TimerApp : public wxApp, private TimerControl {
public:
    // first: what the command line asked for (Run, Start, Next, Show, Stats or Task). lock may be
    // one that could not be taken (a folder without locks): the timer then runs unguarded.
    TimerApp(std::unique_ptr<FolderLock> lock, ParsedCommand first);
    ~TimerApp() override;

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

private:
    MainWindow* open_main_window();
    void run_first_command();

    // TimerControl
    void start_preset(Preset preset, StartedBy by) override;
    void start_next(StartedBy by) override;
    void toggle_pause() override;
    void show_main_window(const std::string& activation_token) override;
    void show_statistics() override;
    bool extend(long minutes) override;
    void set_task(const std::string& task) override;
    void quit() override;
    void pause_for(long minutes) override;
    void pause_until(int minute_of_day) override;
    BreakAnswer postpone() override;
    BreakAnswer skip() override;

    std::unique_ptr<FolderLock> lock_;
    ParsedCommand first_;
    // Outlive every window: the statistics windows follow the history, and go only as the
    // toolkit ends; a main window shows the timer until it is destroyed.
    std::unique_ptr<RunHistory> history_;
    std::unique_ptr<RunningTimer> timer_;
    // Today's progress towards the daily goal, which the desktop's views say.
    std::unique_ptr<DesktopGoal> goal_;
    // Every observer of the session that is not a window: made before the first command runs.
    std::unique_ptr<DesktopViews> desktop_;
    // The media players paused at breaks, with a watch of the user's input of their own.
    std::unique_ptr<DesktopIdleWatch> media_input_;
    std::unique_ptr<BreakMedia> media_;
    std::unique_ptr<BreakScreen> break_screen_;
    wxWeakRef<MainWindow> main_window_;  // cleared as the window goes
};
