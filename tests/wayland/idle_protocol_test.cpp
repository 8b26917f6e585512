// The time without input as a real Wayland compositor tells it: sway (1.7 has KDE's idle
// protocol, not ext-idle-notify-v1) on the toolkit's own Wayland connection and seat, with keys
// typed on the compositor's seat.
#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>

#include <cstring>

#include "desktop_idle_watch.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "sway_session.h"
#include "wait_until.h"
#include "wayland_idle.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

// Input on the compositor's seat, wherever its focus is.
void input() { type_key("space"); }

struct Watched {
    int aways = 0;
    int backs = 0;
    Duration idle{0};
    std::unique_ptr<WaylandIdle> wayland;

    Watched() {
        GdkDisplay* display = gdk_display_get_default();
        EXPECT_TRUE(GDK_IS_WAYLAND_DISPLAY(display)) << "the tests run on the compositor";
        if (!GDK_IS_WAYLAND_DISPLAY(display)) return;
        wayland = std::make_unique<WaylandIdle>(
            gdk_wayland_display_get_wl_display(display),
            gdk_wayland_seat_get_wl_seat(gdk_display_get_default_seat(display)));
        wayland->watch([] {});
        EXPECT_TRUE(wait_until([&] { return wayland->detectable().has_value(); }));
    }
    void when_idle(Duration after) {
        wayland->when_idle(after, [this](Duration since) {
            ++aways;
            idle = since;
        });
    }
    void when_active() {
        wayland->when_active([this] { ++backs; });
    }
};

TEST(WaylandIdle, SwaysIdleProtocol) {
    Watched watched;
    ASSERT_TRUE(watched.wayland);
    EXPECT_EQ(watched.wayland->detectable(), true);
    EXPECT_STREQ(watched.wayland->protocol(), "org_kde_kwin_idle");
}

TEST(WaylandIdle, AwayAfterTheTimeWithoutInputThenBackAtTheNextKey) {
    Watched watched;
    ASSERT_EQ(watched.wayland->detectable(), true);
    input();
    watched.when_idle(1500ms);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }, 20s));
    EXPECT_EQ(watched.idle, 1500ms) << "counted from the request, as the protocol does";

    watched.when_active();
    wait_for(300ms);
    EXPECT_EQ(watched.backs, 0) << "no input yet";
    input();
    ASSERT_TRUE(wait_until([&] { return watched.backs == 1; }));
    input();
    wait_for(300ms);
    EXPECT_EQ(watched.backs, 1);
    EXPECT_EQ(watched.aways, 1);
}

TEST(WaylandIdle, CancelDropsBothRequests) {
    Watched watched;
    ASSERT_EQ(watched.wayland->detectable(), true);
    watched.when_idle(1s);
    watched.when_active();
    watched.wayland->cancel();
    wait_for(2s);
    input();
    wait_for(300ms);
    EXPECT_EQ(watched.aways, 0);
    EXPECT_EQ(watched.backs, 0);
    watched.when_idle(1s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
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

}  // namespace
