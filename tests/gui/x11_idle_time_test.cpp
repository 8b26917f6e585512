// The time since the last input as the X server counts it, on the test's own Xvfb, with input
// made through the X server (xdotool) as a person's would be: the idle watch's contract over the
// server's counter, alone and as the desktop's watch chooses it, and where there is no server.
#include "x11_idle_time.h"

#include <gtest/gtest.h>

#include "command.h"
#include "desktop_idle_watch.h"
#include "fake_idle_monitor.h"
#include "idle_watch_contract.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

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

// Input through the X server.
class ThroughTheXServer : public RealInputDriver {
public:
    ThroughTheXServer() { input(); }

protected:
    void send_input() override { EXPECT_EQ(run("xdotool mousemove_relative 1 1"), 0); }
};

class TheServersCounter : public ThroughTheXServer {
public:
    IdleWatch& watch() override { return x_; }

private:
    X11IdleTime x_{""};
};

// Without GNOME's compositor on the bus, the desktop's watch takes the server's counter.
class TheDesktopsWatch : public ThroughTheXServer {
public:
    IdleWatch& watch() override { return desktop_; }

private:
    PrivateBus bus_;
    ScopedEnv address_{"DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str()};
    DesktopIdleWatch desktop_;
};

class NoXServer : public ThroughTheXServer {
public:
    IdleWatch& watch() override { return x_; }
    Duration threshold() const override { return 200ms; }

private:
    X11IdleTime x_{":9999"};
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    X11IdleTime, IdleWatchContract,
    ::testing::Values(driver_named<IdleWatchDriver, TheServersCounter>("OnXvfb"),
                      driver_named<IdleWatchDriver, TheDesktopsWatch>("OnXvfbWithoutGnome")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(X11IdleTime, IdleWatchWithoutASource,
                         ::testing::Values(driver_named<IdleWatchDriver, NoXServer>("NoDisplay")),
                         DriverName());
