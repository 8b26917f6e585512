/*
 * Turns the session's break view into windows, one a monitor, and the windows' buttons back into
 * calls on the session. A new view is stored first, then the monitors are covered, the windows
 * already up refreshed, or all of them taken down; countdown ticks only update the time. An empty
 * windows_ means the screen is not up, and the handlers decide by that. Work that has to wait for
 * the toolkit runs from two GLib sources, whose ids are 0 while none is pending.
 */
#include "break_screen.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <wx/app.h>

#include "preset.h"
#include "timer_session.h"
#include "window_system.h"

BreakScreen::BreakScreen(TimerSession& session, const IniFile& settings)
    : session_(session), settings_(settings) {
    // Filled before any window exists: each window keeps a reference to actions_, not a copy.
    actions_.start_break = [this] { session_.start_offered_break(); };
    actions_.postpone = [this] { session_.postpone(); };
    actions_.skip = [this] { session_.skip(); };
    actions_.emergency_exit = [this] { session_.emergency_exit(); };
    actions_.hide = [this] { session_.hide_break_screen(); };
    actions_.lock = [this] { locker_.lock_now(); };
    GdkDisplay* display = gdk_display_get_default();
    monitor_added_ = g_signal_connect(display, "monitor-added", G_CALLBACK(monitors_changed), this);
    monitor_removed_ =
        g_signal_connect(display, "monitor-removed", G_CALLBACK(monitors_changed), this);
    session_.add_observer(this);
}

BreakScreen::~BreakScreen() {
    session_.remove_observer(this);
    GdkDisplay* display = gdk_display_get_default();
    g_signal_handler_disconnect(display, monitor_added_);
    g_signal_handler_disconnect(display, monitor_removed_);
    uncover();
    // After the uncovering, which may ask for the memory to be given back.
    if (recover_ != 0) g_source_remove(recover_);
    if (trim_ != 0) g_source_remove(trim_);
}

void BreakScreen::countdown_changed(const Countdown& countdown,
                                    std::optional<std::chrono::system_clock::time_point>) {
    // An offered break has not begun, so its time stays at the preset's length whatever the
    // countdown does.
    if (view_.shows != BreakScreenShows::Break) return;
    seconds_left_ = countdown.seconds_left();
    for (BreakScreenWindow* window : windows_) window->show_time(seconds_left_);
}

void BreakScreen::break_screen_changed(const BreakScreenView& view) {
    view_ = view;
    if (view.shows == BreakScreenShows::Break) {
        seconds_left_ = session_.countdown().seconds_left();
    } else if (view.shows == BreakScreenShows::Offer) {
        // Minutes to seconds: a preset of 5 shows 300, one without a length shows 0.
        seconds_left_ = preset_minutes(settings_, view.break_preset).value_or(0) * 60;
    }
    if (!view.on_screen()) {
        uncover();
        return;
    }
    if (windows_.empty()) {
        cover();
        return;
    }
    // Kept and refreshed in place: new windows would start their two seconds of ignored input
    // again.
    for (BreakScreenWindow* window : windows_) window->show(shown());
}

BreakScreenShown BreakScreen::shown() const {
    BreakScreenShown shown;
    shown.view = view_;
    shown.seconds_left = seconds_left_;
    shown.postpone_minutes = break_screen_settings(settings_).postpone_minutes;
    shown.can_lock = session_.lock_detectable() == true;
    return shown;
}

void BreakScreen::cover() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* main = main_monitor();
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        auto* window = new BreakScreenWindow(monitor, i, monitor == main, actions_);
        // Content comes before appear(), which gives the focus to the first button that show()
        // left visible.
        window->show(shown());
        window->appear();
        windows_.push_back(window);
    }
}

void BreakScreen::uncover() {
    if (windows_.empty()) return;
    // Destroy() leaves the deletion to the toolkit, so a button's handler that led here can still
    // return through its window.
    for (BreakScreenWindow* window : windows_) window->Destroy();
    windows_.clear();
    // Each window drew into a buffer the size of its monitor; once the toolkit has let them go,
    // that memory goes back to the system rather than staying with the timer all day.
    if (trim_ == 0) {
        trim_ = g_timeout_add_seconds(
            1,
            [](gpointer data) {
                // Returning G_SOURCE_REMOVE ends the source, so its id is cleared here; otherwise
                // the destructor would remove a source already gone and later uncoverings would
                // never schedule a trim.
                static_cast<BreakScreen*>(data)->trim_ = 0;
                malloc_trim(0);
                return G_SOURCE_REMOVE;
            },
            this);
    }
}

GdkMonitor* BreakScreen::main_monitor() const {
    GdkDisplay* display = gdk_display_get_default();
    // Where the user is: the pointer (a Wayland compositor tells it only over a window of ours).
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
        int x = 0;
        int y = 0;
        GdkScreen* screen = nullptr;
        gdk_device_get_position(pointer, &screen, &x, &y);
        // The pointer's position decides only under X11; elsewhere the main window's monitor is
        // taken, or the first if that window has no GdkWindow.
        if (screen != nullptr && window_system() == WindowSystem::X11)
            return gdk_display_get_monitor_at_point(display, x, y);
    }
    if (wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr) {
        if (GdkWindow* window = gtk_widget_get_window(top->GetHandle()))
            return gdk_display_get_monitor_at_window(display, window);
    }
    return gdk_display_get_monitor(display, 0);
}

void BreakScreen::monitors_changed(GdkDisplay*, GdkMonitor*, void* data) {
    auto* self = static_cast<BreakScreen*>(data);
    // Several signals in a row share one pending call, and with no windows up there is nothing to
    // cover anew.
    if (self->windows_.empty() || self->recover_ != 0) return;
    // Covered anew once the toolkit has its monitors as they are now: a monitor that came gets
    // its window, one that went lets its window go.
    self->recover_ = g_idle_add(
        [](gpointer data) {
            auto* screen = static_cast<BreakScreen*>(data);
            screen->recover_ = 0;
            // The screen may have gone between the signal and this call; covering then would bring
            // it back.
            if (!screen->windows_.empty()) {
                screen->uncover();
                screen->cover();
            }
            return G_SOURCE_REMOVE;
        },
        self);
}
