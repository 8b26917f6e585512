// Whether the active window is full screen (a presentation, a video, a game), as the window
// manager tells it: the root window's _NET_ACTIVE_WINDOW, and that window's _NET_WM_STATE
// holding _NET_WM_STATE_FULLSCREEN, both followed through PropertyNotify on a connection of its
// own to the X server. The windows of this process are no sign (a full-screen break of the
// timer's own would otherwise hold the timer's own notice): those whose _NET_WM_PID is this
// process's, on the machine their WM_CLIENT_MACHINE names. Absent without a window manager that
// names the active window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "busy_sign.h"

class X11FullScreen : public BusySign {
public:
    // display as DISPLAY names it (the toolkit's); empty: $DISPLAY. Reads at once; changed is
    // told of every change after that.
    X11FullScreen(const std::string& display, std::function<void()> changed);
    ~X11FullScreen() override;
    X11FullScreen(const X11FullScreen&) = delete;
    X11FullScreen& operator=(const X11FullScreen&) = delete;

    BusyReading reading() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
