// What the application object does with the panel's and the bus's commands, straight to a
// session: for tests of the desktop's side without the application object and its windows.
#pragma once

#include <string>

#include "timer_control.h"
#include "timer_session.h"

class SessionControl : public TimerControl {
public:
    explicit SessionControl(TimerSession& session) : session_(session) {}
    void start_preset(Preset preset, StartedBy by) override { session_.start(preset, by); }
    void start_next(StartedBy by) override { session_.start_next(by); }
    void toggle_pause() override { session_.toggle(); }
    void show_main_window(const std::string&) override { ++shows; }
    int shows = 0;
    void show_statistics() override {}
    bool extend(long minutes) override {
        return session_.extend(minutes > 0 ? minutes : session_.extend_minutes());
    }
    void set_task(const std::string& task) override { session_.set_task(task); }
    void quit() override { ++quits; }
    int quits = 0;

private:
    TimerSession& session_;
};
