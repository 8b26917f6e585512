// Whether the user is busy, from every sign the desktop gives: GNOME's and Xfce's do-not-disturb
// switches (on those desktops only: a switch left on by a desktop the user no longer runs would
// silence the timer for good), KDE's notification server's Inhibited, GNOME's session manager's
// idle inhibitor (a presentation, a video), and whatever signs the toolkit's side adds (the
// active window being full screen). Busy while any says so; each change is followed, nothing is
// polled. The bus's are asked in the background on a connection of their own, and go with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bus_connection.h"
#include "busy_sign.h"
#include "glib_ptr.h"
#include "session_ports.h"

class BusySigns : public BusyWatch {
public:
    using SignMaker = std::function<std::unique_ptr<BusySign>(std::function<void()> changed)>;

    // more: signs of the toolkit's side, made when watching starts.
    explicit BusySigns(std::vector<SignMaker> more = {});
    ~BusySigns() override;
    BusySigns(const BusySigns&) = delete;
    BusySigns& operator=(const BusySigns&) = delete;

    // A sign that reads at once (GNOME's setting, the windows) may have changed told before this
    // returns; the bus's come later.
    void watch(std::function<void()> changed) override;
    bool busy() const override;
    std::optional<bool> detectable() const override;

private:
    void bus_opened(glib::Object<GDBusConnection> bus);
    void bus_gone();
    void sign_changed();

    std::vector<SignMaker> more_;
    std::function<void()> changed_;
    bool watching_ = false;
    bool bus_asked_ = false;  // the session bus has answered, or there is none
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    glib::Object<GDBusConnection> bus_;
    std::unique_ptr<ClosedWatch> bus_closed_;
    std::vector<std::unique_ptr<BusySign>> signs_;  // after the connection: they go first
    std::size_t bus_signs_from_ = 0;                // the bus's are the last ones
    bool busy_ = false;
    std::optional<bool> detectable_;
};
