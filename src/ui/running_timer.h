// The timer of this folder apart from its windows: its settings, and the session with what it
// reaches (the toolkit's timers, the log in config.ini, the history, the end sound, the screen
// lock), and its task kept in config.ini with the recent ones from the history. The application
// object keeps one for as long as the program runs; each main window shows its session.
#pragma once

#include <memory>

#include "config_repair.h"
#include "history_recorder.h"
#include "ini_file.h"
#include "run_history.h"
#include "sound_player.h"
#include "timer_session.h"
#include "toolkit_clock.h"

class RunningTimer {
public:
    // history must outlive the timer.
    explicit RunningTimer(RunHistory& history);
    ~RunningTimer();
    RunningTimer(const RunningTimer&) = delete;
    RunningTimer& operator=(const RunningTimer&) = delete;

    // Reads config.ini afresh, repairing what it must: each new main window starts from the file
    // as it is. The first read gives the session the task the timer had when it last ran. What
    // was found is for the window to tell.
    ConfigStartup load_settings();

    IniFile& settings() { return settings_; }
    TimerSession& session() { return *session_; }
    // The end sounds and the settings window's previews.
    SoundPlayer& sounds() { return sounds_; }
    RunHistory& history() { return history_; }
    // Opens the history unless it is open, telling what stands in its way.
    void open_history() { recorder_.open(); }

private:
    class SettingsLog;
    class PlayedEndSound;
    class ScreenLockWatch;
    class KeptTask;

    IniFile settings_;
    SoundPlayer sounds_;
    RunHistory& history_;
    ToolkitClock clock_;
    std::unique_ptr<SettingsLog> log_;
    HistoryRecorder recorder_;
    std::unique_ptr<PlayedEndSound> end_sound_;
    std::unique_ptr<ScreenLockWatch> lock_;
    std::unique_ptr<IdleWatch> idle_;
    std::unique_ptr<BusyWatch> busy_;
    // Last: it uses everything above, and goes first.
    std::unique_ptr<TimerSession> session_;
    // Follows the session and the history; goes before either.
    std::unique_ptr<KeptTask> task_;
    bool task_restored_ = false;
};
