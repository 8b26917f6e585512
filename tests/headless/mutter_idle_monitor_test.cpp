// The time since the last input as GNOME's compositor tells it, against a stand-in for its idle
// monitor on a private session bus: the idle watch's contract, and what is the monitor's own (the
// compositor's watches it adds and removes, a bus that never answers, a compositor that restarts).
#include "mutter_idle_monitor.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_idle_monitor.h"
#include "idle_monitor_driver.h"
#include "idle_watch_contract.h"
#include "scoped_env.h"
#include "silent_bus.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

struct MadeMonitor {
    static std::unique_ptr<IdleWatch> make() { return std::make_unique<MutterIdleMonitor>(); }
};

// A monitor on the test's bus, and what it told.
struct Watched {
    int changes = 0;
    int aways = 0;
    int backs = 0;
    Duration idle{0};
    MutterIdleMonitor monitor;

    Watched() {
        monitor.watch([this] { ++changes; });
    }
    bool settles() {
        return wait_until([&] { return monitor.detectable().has_value(); });
    }
    void when_idle(Duration after) {
        monitor.when_idle(after, [this](Duration since) {
            ++aways;
            idle = since;
        });
    }
    void when_active() {
        monitor.when_active([this] { ++backs; });
    }
};

struct OnABus {
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
};

// A name alone is not an idle monitor: it asks the time first. And since the compositor's idle
// watch would fire again after every input, the monitor removes it once it has fired.
TEST(MutterIdleMonitor, AsksTheTimeFirstAndRemovesAWatchThatFired) {
    OnABus session;
    FakeIdleMonitor fake(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    watched.when_idle(60s);
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 1; }));
    fake.pass(60s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
    EXPECT_TRUE(wait_until([&] { return fake.watches() == 0; }));
    EXPECT_EQ(fake.calls.front(), "GetIdletime");
    EXPECT_EQ(fake.calls.at(1), "AddIdleWatch 60000");
}

TEST(MutterIdleMonitor, CancelledOrReplacedItsWatchesGoFromTheCompositor) {
    OnABus session;
    FakeIdleMonitor fake(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    watched.when_idle(1min);
    watched.when_active();
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 2; }));
    watched.monitor.cancel();
    EXPECT_TRUE(wait_until([&] { return fake.watches() == 0; }));

    // Cancelled before the compositor has even answered: its watch is removed once it does.
    watched.when_idle(1min);
    watched.monitor.cancel();
    ASSERT_TRUE(wait_until([&] { return fake.calls.back().rfind("RemoveWatch", 0) == 0; }));
    EXPECT_EQ(fake.watches(), 0u);

    // Replaced: the one before goes.
    watched.when_idle(1min);
    watched.when_idle(2min);
    EXPECT_TRUE(wait_until([&] { return fake.intervals() == std::vector<Duration>{2min}; }));
}

// A bus that takes the connection and never answers: the monitor is made, asked and dropped all
// the same, and says it is still asking.
TEST(MutterIdleMonitor, NothingWaitsForASilentBus) {
    const SilentBus silent;
    ASSERT_TRUE(silent.ok());
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", silent.address().c_str());
    Watched watched;
    watched.when_idle(1min);
    watched.when_active();
    wait_for(300ms);
    EXPECT_EQ(watched.monitor.detectable(), std::nullopt);
    watched.monitor.cancel();
}

// A shell restarted on X11 leaves the bus and comes back: the watch it lost is asked again.
TEST(MutterIdleMonitor, ACompositorThatComesBackGetsTheWatchAgain) {
    OnABus session;
    auto fake = std::make_unique<FakeIdleMonitor>(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    watched.when_idle(1min);
    ASSERT_TRUE(wait_until([&] { return fake->watches() == 1; }));
    fake.reset();
    fake = std::make_unique<FakeIdleMonitor>(session.bus);
    ASSERT_TRUE(fake->ok());
    ASSERT_TRUE(wait_until([&] { return fake->watches() == 1; }));
    fake->pass(1min);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
    EXPECT_EQ(watched.monitor.detectable(), true);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    MutterIdleMonitor, IdleWatchContract,
    ::testing::Values(
        driver_named<IdleWatchDriver, OnTheIdleMonitorStandIn<MadeMonitor>>("OnTheStandIn")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    MutterIdleMonitor, IdleWatchWithoutASource,
    ::testing::Values(
        driver_named<IdleWatchDriver, WithoutTheIdleMonitor<MadeMonitor, ABusWithNobodyOnIt>>(
            "NobodyOwnsTheName"),
        driver_named<IdleWatchDriver, WithoutTheIdleMonitor<MadeMonitor, NoBusAtAll>>("NoBus"),
        driver_named<IdleWatchDriver, WithoutTheIdleMonitor<MadeMonitor, NoBusAtItsAddress>>(
            "NoBusAtItsAddress")),
    DriverName());
