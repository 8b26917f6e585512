// The time without input as a Wayland compositor tells it: ext-idle-notify-v1 where it has that,
// else KDE's org_kde_kwin_idle (KWin, and wlroots compositors such as sway before wlroots 0.17),
// on the toolkit's own Wayland connection and seat, whose events the toolkit dispatches. Neither
// protocol tells the time since the last input: a notification counts from its request, so an
// away comes `after` from the request at the earliest (never at once) and tells just `after`.
#pragma once

#include <memory>

#include "session_ports.h"

struct wl_display;
struct wl_seat;

class WaylandIdle : public IdleWatch {
public:
    // The toolkit's connection and its seat; both outlive this.
    WaylandIdle(wl_display* display, wl_seat* seat);
    ~WaylandIdle() override;
    WaylandIdle(const WaylandIdle&) = delete;
    WaylandIdle& operator=(const WaylandIdle&) = delete;

    // The compositor's globals are asked for; changed is told once they have all come.
    void watch(std::function<void()> changed) override;
    std::optional<bool> detectable() const override;
    // A new request of either kind replaces the one before it.
    void when_idle(Duration after, std::function<void(Duration idle)> away) override;
    void when_active(std::function<void()> back) override;
    void cancel() override;

    // Which protocol tells, once known: "ext_idle_notifier_v1", "org_kde_kwin_idle" or "".
    const char* protocol() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
