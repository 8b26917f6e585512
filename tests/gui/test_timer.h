// The timer of the test's folder as the program keeps it: a history there, the settings and the
// session (RunningTimer), and its main window. Every window goes before the timer does.
#pragma once

#include <memory>

#include "main_window.h"
#include "run_history.h"
#include "running_timer.h"
#include "timer_control.h"

class TestTimer : private TimerControl {
public:
    // Keeps a history of its own in the working folder, or follows the one given (which must
    // outlive it).
    explicit TestTimer(RunHistory* history = nullptr);
    ~TestTimer() override;
    TestTimer(const TestTimer&) = delete;
    TestTimer& operator=(const TestTimer&) = delete;

    // A new main window, from config.ini as it is now, on the screen where the toolkit puts it.
    MainWindow* open_window();

    RunningTimer& timer() { return *timer_; }
    TimerSession& session() { return timer_->session(); }
    const Countdown& countdown() { return session().countdown(); }
    IniFile& settings() { return timer_->settings(); }
    RunHistory& history() { return *history_; }

    // Delivers count ticks at once, as if that many seconds had passed.
    void send_ticks(int count);

private:
    // What the application object does with the windows' commands (the statistics).
    void start_preset(Preset preset, StartedBy by) override { session().start(preset, by); }
    void start_next(StartedBy by) override { session().start_next(by); }
    void toggle_pause() override { session().toggle(); }
    void show_main_window(const std::string&) override {}
    void show_statistics() override;
    bool extend(long minutes) override { return session().extend(minutes); }
    void set_task(const std::string& task) override { session().set_task(task); }
    void quit() override {}
    void pause_for(long minutes) override { session().pause_for(std::chrono::minutes(minutes)); }
    void pause_until(int minute) override { session().pause_until_time_of_day(minute); }
    BreakAnswer postpone() override { return session().postpone(); }
    BreakAnswer skip() override { return session().skip(); }

    std::unique_ptr<RunHistory> own_history_;
    RunHistory* history_;
    std::unique_ptr<RunningTimer> timer_;
};
