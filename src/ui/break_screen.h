// The break screen: whenever the session says it is to show, a window over every monitor the
// toolkit reports (BreakScreenWindow), the one the user is at showing the break; monitors that
// come or go meanwhile are covered or let go. It goes when the session says so: the break ended,
// work started, the main window closed, the screen was locked or the desktop became busy. Made
// where the timer is put together, as an observer of the session.
#pragma once

#include <memory>
#include <vector>

#include "break_screen_window.h"
#include "screen_locker.h"
#include "session_observer.h"

class IniFile;
class TimerSession;
typedef struct _GdkDisplay GdkDisplay;
typedef struct _GdkMonitor GdkMonitor;

class BreakScreen : private SessionObserver {
public:
    // session and settings must outlive it; it follows the session from now on.
    BreakScreen(TimerSession& session, const IniFile& settings);
    ~BreakScreen() override;
    BreakScreen(const BreakScreen&) = delete;
    BreakScreen& operator=(const BreakScreen&) = delete;

    // Its windows, one a monitor, while it shows.
    const std::vector<BreakScreenWindow*>& windows() const { return windows_; }

private:
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void break_screen_changed(const BreakScreenView& view) override;

    BreakScreenShown shown() const;
    void cover();
    void uncover();
    // The monitor with the pointer, else the main window's, else the first.
    GdkMonitor* main_monitor() const;
    static void monitors_changed(GdkDisplay* display, GdkMonitor* monitor, void* self);

    TimerSession& session_;
    const IniFile& settings_;
    BreakScreenActions actions_;
    ScreenLocker locker_;
    BreakScreenView view_;
    long seconds_left_ = 0;
    std::vector<BreakScreenWindow*> windows_;  // destroyed by the toolkit as they close
    unsigned long monitor_added_ = 0;
    unsigned long monitor_removed_ = 0;
    unsigned recover_ = 0;  // the idle call that covers the monitors anew
    unsigned trim_ = 0;     // the call that gives the windows' memory back
};
