// Whether the user's session is locked, as the desktop tells it: logind's session on the system
// bus (its Lock and Unlock signals and LockedHint), else the screen saver on the session bus
// (org.freedesktop.ScreenSaver, then org.gnome.ScreenSaver, ActiveChanged). Everything is asked
// in the background: nothing waits for either bus, and until an answer comes the session counts
// as unlocked. Once the bus of the one that tells goes away, nothing tells: unlocked again.
#pragma once

#include <functional>
#include <memory>

enum class LockSource {
    Probing,           // still asking
    Logind,            // org.freedesktop.login1, the session of this process
    ScreenSaver,       // org.freedesktop.ScreenSaver
    GnomeScreenSaver,  // org.gnome.ScreenSaver
    None,              // nothing here tells
};

class ScreenLock {
public:
    // changed runs from the main loop whenever locked() or source() changes.
    explicit ScreenLock(std::function<void()> changed);
    ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    LockSource source() const;
    bool locked() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
