// Locks the session now, for the break screen's button: the desktop's screen saver where it
// runs (org.freedesktop.ScreenSaver, then GNOME's), else logind's session. In the background;
// a desktop that locks nothing leaves the screen as it is.
#pragma once

#include "glib_ptr.h"

class ScreenLocker {
public:
    ScreenLocker() = default;
    ~ScreenLocker();
    ScreenLocker(const ScreenLocker&) = delete;
    ScreenLocker& operator=(const ScreenLocker&) = delete;

    void lock_now();

private:
    void ask_screen_saver(GDBusConnection* bus, std::size_t which);
    void ask_logind();

    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    glib::Object<GDBusConnection> session_bus_;
    glib::Object<GDBusConnection> system_bus_;
};
