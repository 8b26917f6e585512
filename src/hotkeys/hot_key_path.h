// Which mechanism carries the system-wide hot keys: passive grabs on the X11 root window, or the
// desktop's global-shortcuts portal on a Wayland session, where X11 grabs reach only the
// program's own windows.
#pragma once

#include <string>

enum class HotKeyPath { X11, Portal };

// The environment variables that decide the path; an unset variable is empty.
struct HotKeyEnvironment {
    std::string forced;           // WBTIMER_HOT_KEYS: "x11" or "portal" (any case) forces a path
    std::string session_type;     // XDG_SESSION_TYPE
    std::string wayland_display;  // WAYLAND_DISPLAY
    // The windows are on a Wayland display, where no grab reaches anything (whatever the
    // variables say: the compositor's default socket needs none).
    bool wayland_windows = false;
};

// The variables of this process; the caller knows where its windows are.
HotKeyEnvironment hot_key_environment(bool wayland_windows);

// A forced path wins whatever the portal does; otherwise the portal when the session is a
// Wayland one and the bus offers it, X11 grabs everywhere else (which a Wayland display refuses).
HotKeyPath choose_hot_key_path(const HotKeyEnvironment& environment, bool portal_offered);
