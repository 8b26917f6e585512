// The time since the last input as GNOME's compositor tells it, against a stand-in for its idle
// monitor on a private session bus.
#include "mutter_idle_monitor.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_idle_monitor.h"
#include "scoped_env.h"
#include "silent_bus.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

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

TEST(MutterIdleMonitor, DetectableOnlyWhereTheCompositorAnswers) {
    {
        OnABus session;
        FakeIdleMonitor fake(session.bus);
        ASSERT_TRUE(fake.ok());
        Watched watched;
        ASSERT_TRUE(watched.settles());
        EXPECT_EQ(watched.monitor.detectable(), true);
        EXPECT_EQ(watched.changes, 1);
    }
    {
        OnABus session;
        Watched watched;
        ASSERT_TRUE(watched.settles());
        EXPECT_EQ(watched.monitor.detectable(), false) << "nobody owns the name";
    }
    const TestDir dir;
    for (const std::string& address : {std::string("disabled:"), "unix:path=" + dir.file("none")}) {
        const ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
        Watched watched;
        ASSERT_TRUE(watched.settles()) << address;
        EXPECT_EQ(watched.monitor.detectable(), false) << address;
        EXPECT_EQ(watched.changes, 1);
    }
}

TEST(MutterIdleMonitor, AwayOnceAfterTheTimeWithoutInputThenBackAtTheNextInput) {
    OnABus session;
    FakeIdleMonitor fake(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    watched.when_idle(60s);
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 1; }));
    fake.pass(59s);
    wait_for(100ms);
    EXPECT_EQ(watched.aways, 0);
    fake.pass(1s);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
    EXPECT_EQ(watched.idle, 60s);
    // The compositor's watch would fire again after every input: it is removed.
    EXPECT_TRUE(wait_until([&] { return fake.watches() == 0; }));

    watched.when_active();
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 1; }));
    fake.pass(5min);
    wait_for(100ms);
    EXPECT_EQ(watched.backs, 0);
    fake.input();
    ASSERT_TRUE(wait_until([&] { return watched.backs == 1; }));
    fake.pass(2min);
    fake.input();
    wait_for(100ms);
    EXPECT_EQ(watched.backs, 1);
    EXPECT_EQ(watched.aways, 1);
    EXPECT_EQ(fake.calls.front(), "GetIdletime");
    EXPECT_EQ(fake.calls.at(1), "AddIdleWatch 60000");
}

// The watch counts from the last input: after ten minutes away, a one-minute watch fires at once
// and tells the ten minutes.
TEST(MutterIdleMonitor, AThresholdAlreadyPassedFiresAtOnceWithTheWholeTime) {
    OnABus session;
    FakeIdleMonitor fake(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    fake.pass(10min);
    watched.when_idle(1min);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
    EXPECT_EQ(watched.idle, 10min);
}

TEST(MutterIdleMonitor, CancelAndReplaceDropTheCompositorsWatches) {
    OnABus session;
    FakeIdleMonitor fake(session.bus);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    watched.when_idle(1min);
    watched.when_active();
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 2; }));
    watched.monitor.cancel();
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 0; }));
    fake.pass(2min);
    fake.input();
    wait_for(100ms);
    EXPECT_EQ(watched.aways, 0);
    EXPECT_EQ(watched.backs, 0);

    // Cancelled before the compositor has even answered: its watch is removed once it does.
    watched.when_idle(1min);
    watched.monitor.cancel();
    ASSERT_TRUE(wait_until([&] { return fake.calls.back().rfind("RemoveWatch", 0) == 0; }));
    EXPECT_EQ(fake.watches(), 0u);

    // A new request replaces the one before.
    watched.when_idle(1min);
    watched.when_idle(2min);
    ASSERT_TRUE(wait_until([&] { return fake.watches() == 1; }));
    fake.pass(1min);
    wait_for(100ms);
    EXPECT_EQ(watched.aways, 0);
    fake.pass(1min);
    ASSERT_TRUE(wait_until([&] { return watched.aways == 1; }));
    EXPECT_EQ(watched.idle, 2min);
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
