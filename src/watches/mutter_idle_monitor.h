// The time since the last input as GNOME's compositor counts it, on X11 and on Wayland alike:
// org.gnome.Mutter.IdleMonitor on the session bus, whose watches count from the last input.
// Everything is asked in the background on a connection of its own: without the service (or
// without a bus) it is not detectable, at once, and nothing waits for either.
#pragma once

#include <memory>

#include "session_ports.h"

class MutterIdleMonitor : public IdleWatch {
public:
    MutterIdleMonitor();
    ~MutterIdleMonitor() override;
    MutterIdleMonitor(const MutterIdleMonitor&) = delete;
    MutterIdleMonitor& operator=(const MutterIdleMonitor&) = delete;

    void watch(std::function<void()> changed) override;
    std::optional<bool> detectable() const override;
    // A new request of either kind replaces the one before it.
    void when_idle(Duration after, std::function<void(Duration idle)> away) override;
    void when_active(std::function<void()> back) override;
    void cancel() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
