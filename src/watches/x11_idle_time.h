// The time since the last input as the X server counts it for its screen saver: the SYNC
// extension's IDLETIME counter, the same last-input time the screen-saver extension reports,
// with alarms the server sends when the counter passes a threshold and when input sets it back:
// nothing is polled. Only for a session whose windows are on X itself (under Xwayland the
// counter sees only the X clients' input).
#pragma once

#include <memory>
#include <string>

#include "session_ports.h"

class X11IdleTime : public IdleWatch {
public:
    // display as DISPLAY names it (the toolkit's); empty: $DISPLAY.
    explicit X11IdleTime(std::string display);
    ~X11IdleTime() override;
    X11IdleTime(const X11IdleTime&) = delete;
    X11IdleTime& operator=(const X11IdleTime&) = delete;

    // The server is asked at once; changed is told from the main loop.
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
