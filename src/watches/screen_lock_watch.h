// The session's port to the screen lock (LockWatch) on the desktop's own sources (ScreenLock),
// asked for only once something wants it: until then, nothing talks to either bus.
#pragma once

#include <memory>

#include "screen_lock.h"
#include "session_ports.h"

class ScreenLockWatch : public LockWatch {
public:
    void watch(std::function<void()> changed) override;
    bool locked() const override;
    std::optional<bool> detectable() const override;

private:
    std::unique_ptr<ScreenLock> lock_;
};
