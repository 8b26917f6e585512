// The time without input as a real Wayland compositor tells it: sway (1.7 has KDE's idle
// protocol, not ext-idle-notify-v1) on the toolkit's own Wayland connection and seat, with keys
// typed on the compositor's seat: the idle watch's contract over the protocol, alone and as the
// desktop's watch chooses it without GNOME.
#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>

#include <cstring>

#include "desktop_idle_watch.h"
#include "idle_watch_contract.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "sway_session.h"
#include "wait_until.h"
#include "wayland_idle.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

std::unique_ptr<WaylandIdle> on_the_toolkits_seat() {
    GdkDisplay* display = gdk_display_get_default();
    EXPECT_TRUE(GDK_IS_WAYLAND_DISPLAY(display)) << "the tests run on the compositor";
    if (!GDK_IS_WAYLAND_DISPLAY(display)) return nullptr;
    return std::make_unique<WaylandIdle>(
        gdk_wayland_display_get_wl_display(display),
        gdk_wayland_seat_get_wl_seat(gdk_display_get_default_seat(display)));
}

TEST(WaylandIdle, SwaysIdleProtocol) {
    const auto wayland = on_the_toolkits_seat();
    ASSERT_TRUE(wayland);
    wayland->watch([] {});
    ASSERT_TRUE(wait_until([&] { return wayland->detectable().has_value(); }));
    EXPECT_EQ(wayland->detectable(), true);
    EXPECT_STREQ(wayland->protocol(), "org_kde_kwin_idle");
}

// Without GNOME's compositor on the bus, the desktop's watch takes the compositor's protocol.
TEST(DesktopIdleWatch, OnWaylandWithoutGnomeTheCompositorsProtocol) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    DesktopIdleWatch watch;
    watch.watch([] {});
    ASSERT_TRUE(wait_until([&] { return watch.detectable().has_value(); }));
    EXPECT_EQ(watch.detectable(), true);
    EXPECT_EQ(watch.chosen(), 1u);
}

// Keys typed on the compositor's seat, wherever its focus is.
class OnTheSeat : public RealInputDriver {
public:
    OnTheSeat() { input(); }
    // Its notifications count from the request.
    bool counts_from_last_input() const override { return false; }

protected:
    void send_input() override { type_key("space"); }
};

class TheProtocol : public OnTheSeat {
public:
    IdleWatch& watch() override { return *wayland_; }

private:
    std::unique_ptr<WaylandIdle> wayland_ = on_the_toolkits_seat();
};

class TheDesktopsWatch : public OnTheSeat {
public:
    IdleWatch& watch() override { return desktop_; }

private:
    PrivateBus bus_;
    ScopedEnv address_{"DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str()};
    DesktopIdleWatch desktop_;
};

}  // namespace

// Sway has the protocol, and no compositor here lacks both: the place where nothing tells is the
// other programs' (a bus without GNOME's compositor, a display without the X server).
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(IdleWatchWithoutASource);

INSTANTIATE_TEST_SUITE_P(
    WaylandIdle, IdleWatchContract,
    ::testing::Values(driver_named<IdleWatchDriver, TheProtocol>("OnSway"),
                      driver_named<IdleWatchDriver, TheDesktopsWatch>("OnSwayWithoutGnome")),
    DriverName());
