// The time since the last input as the X server counts it, on the test's own Xvfb, with input
// made through the X server (xdotool) as a person's would be.
#include "x11_idle_time.h"

#include <gtest/gtest.h>

#include "command.h"
#include "desktop_idle_watch.h"
#include "fake_idle_monitor.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

void input() { ASSERT_EQ(run("xdotool mousemove_relative 1 1"), 0); }

struct Watched {
    int aways = 0;
    int backs = 0;
    Duration idle{0};
    X11IdleTime x{""};

    Watched() {
        x.watch([] {});
        EXPECT_TRUE(wait_until([&] { return x.detectable().has_value(); }));
    }
    void when_idle(Duration after) {
        x.when_idle(after, [this](Duration since) {
            ++aways;
            idle = since;
        });
    }
    void when_active() {
        x.when_active([this] { ++backs; });
    }
};

TEST(X11IdleTime, AwayAfterTheThresholdWithAboutThatIdleTimeThenBackAtInput) {
    Watched watched;
    ASSERT_EQ(watched.x.detectable(), true) << "Xvfb has the SYNC extension's idle counter";
    input();
    watched.when_idle(2s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }, 20s));
    EXPECT_GE(watched.idle, 2s);
    EXPECT_LT(watched.idle, 7s) << "milliseconds, from the last input";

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

// Counted from the last input, not from the request: a threshold already passed fires at once,
// telling the whole time since the last input.
TEST(X11IdleTime, AThresholdAlreadyPassedFiresAtOnce) {
    Watched watched;
    input();
    watched.when_idle(4s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }, 20s));
    const Duration first = watched.idle;
    watched.when_idle(3500ms);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 2; }));
    EXPECT_GE(watched.idle, first);
    EXPECT_LT(watched.idle, first + 3500ms) << "it did not wait for the threshold again";
}

TEST(X11IdleTime, CancelDropsBothRequests) {
    Watched watched;
    input();
    watched.when_idle(1s);
    watched.when_active();
    watched.x.cancel();
    wait_for(2s);
    input();
    wait_for(300ms);
    EXPECT_EQ(watched.aways, 0);
    EXPECT_EQ(watched.backs, 0);
    // And it is ready for the next requests.
    watched.when_idle(1s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
}

TEST(X11IdleTime, NoDisplayIsNotDetectable) {
    X11IdleTime x(":9999");
    int changes = 0;
    x.watch([&] { ++changes; });
    ASSERT_TRUE(wait_until([&] { return changes == 1; }));
    EXPECT_EQ(x.detectable(), false);
    x.when_idle(1s, [](Duration) {});
    x.when_active([] {});
    x.cancel();
}

// The desktop's watch on the toolkit's X display: GNOME's compositor where it answers, else the
// X server's counter.
TEST(DesktopIdleWatch, OnX11GnomesCompositorElseTheXServersCounter) {
    for (const bool gnome : {true, false}) {
        PrivateBus bus;
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
        std::unique_ptr<FakeIdleMonitor> compositor;
        if (gnome) compositor = std::make_unique<FakeIdleMonitor>(bus);
        DesktopIdleWatch watch;
        watch.watch([] {});
        ASSERT_TRUE(wait_until([&] { return watch.detectable().has_value(); }));
        EXPECT_EQ(watch.detectable(), true);
        EXPECT_EQ(watch.chosen(), gnome ? 0u : 1u);
    }
}

}  // namespace
