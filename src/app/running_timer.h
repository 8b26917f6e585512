// The timer of this folder apart from its windows, put together: its settings, and the session
// with its real ports (the toolkit's timers, the log in config.ini, the history, the sounds,
// the screen lock, the user at the desk or busy), its task kept in config.ini with the recent
// ones from the history, and the user's hooks, run at the session's events from the start. The
// application object keeps one for as long as the program runs; each main window shows its session.
#pragma once

#include <memory>
#include <string>

#include "config_log.h"
#include "config_repair.h"
#include "desktop_busy_watch.h"
#include "desktop_idle_watch.h"
#include "history_recorder.h"
#include "hook_runner.h"
#include "ini_file.h"
#include "kept_task.h"
#include "played_sounds.h"
#include "run_history.h"
#include "screen_lock_watch.h"
#include "session_hooks.h"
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
    // The sounds and the settings window's previews.
    SoundPlayer& sounds() { return sounds_; }
    RunHistory& history() { return history_; }
    // The user's hooks in this folder, which every event of the session runs.
    HookRunner& hooks() { return hooks_; }
    // Where the history is kept, for telling the user about it.
    std::string history_file() const;

private:
    IniFile settings_;
    SoundPlayer sounds_;
    RunHistory& history_;
    ToolkitClock clock_;
    ConfigLog log_{settings_};
    HistoryRecorder recorder_{history_, settings_};
    PlayedSounds played_sounds_{sounds_};
    ScreenLockWatch lock_;
    // Asking costs nothing until something watches: an option, or the settings window.
    DesktopIdleWatch idle_;
    DesktopBusyWatch busy_;
    // It uses everything above, and goes first.
    std::unique_ptr<TimerSession> session_;
    // Follows the session and the history; goes before either.
    std::unique_ptr<KeptTask> task_;
    HookRunner hooks_;
    // Follows the session from its first event; goes before it and the runner.
    std::unique_ptr<SessionHooks> session_hooks_;
    bool task_restored_ = false;
};
