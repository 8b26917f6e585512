// GNOME's idle monitor played by its stand-in (fake_idle_monitor.h) on a private bus, for the
// idle watch's contract (idle_watch_contract.h) over the sources that ask it: the stand-in's time
// moves only when the driver moves it, a tenth of the threshold at a time, and each request
// returns once the stand-in has it, as the compositor has it long before a person's next move.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "fake_idle_monitor.h"
#include "idle_watch_contract.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "session_ports.h"
#include "test_dir.h"
#include "wait_until.h"

// The watch under test, each request of which returns once the stand-in has it and nothing it
// replaced: what a watch asks reaches the stand-in in messages of its own, which a step of the
// stand-in's time would otherwise overtake.
class TakenByTheStandIn : public IdleWatch {
public:
    TakenByTheStandIn(IdleWatch& watch, const FakeIdleMonitor& fake) : watch_(watch), fake_(fake) {}

    void watch(std::function<void()> changed) override { watch_.watch(std::move(changed)); }
    std::optional<bool> detectable() const override { return watch_.detectable(); }
    void when_idle(Duration after, std::function<void(Duration idle)> away) override {
        const std::string call = "AddIdleWatch " + std::to_string(after.count());
        const auto asked = calls(call);
        watch_.when_idle(after, std::move(away));
        EXPECT_TRUE(wait_until([&] { return calls(call) > asked && only_watches(after); }))
            << "the stand-in never had " << call;
    }
    void when_active(std::function<void()> back) override {
        const auto asked = calls("AddUserActiveWatch");
        watch_.when_active(std::move(back));
        EXPECT_TRUE(wait_until([&] {
            return calls("AddUserActiveWatch") > asked && only_watches(Duration(0));
        })) << "the stand-in never had the active watch";
    }
    void cancel() override {
        watch_.cancel();
        EXPECT_TRUE(wait_until([&] { return fake_.watches() == 0; }));
    }

private:
    long calls(const std::string& call) const {
        return std::count(fake_.calls.begin(), fake_.calls.end(), call);
    }
    // No more than one watch of that kind (an idle watch of that interval, or an active watch).
    bool only_watches(Duration interval) const {
        const auto intervals = fake_.intervals();
        const bool active = interval.count() == 0;
        return std::none_of(intervals.begin(), intervals.end(),
                            [&](Duration other) {
                                return (other.count() == 0) == active && other != interval;
                            }) &&
               std::count(intervals.begin(), intervals.end(), interval) <= 1;
    }

    IdleWatch& watch_;
    const FakeIdleMonitor& fake_;
};

// Make: what makes the watch under test, once the stand-in is on the bus.
template <typename Make>
class OnTheIdleMonitorStandIn : public IdleWatchDriver {
public:
    IdleWatch& watch() override { return taken_; }
    Duration threshold() const override { return std::chrono::minutes(1); }
    void input() override { fake_.input(); }
    void pass(Duration time) override {
        fake_.pass(time);
        settle();
    }
    bool pass_until(const std::function<bool()>& done, Duration limit) override {
        for (Duration passed{0};; passed += threshold() / 10) {
            // What the stand-in told reaches the watch in a few messages.
            if (fired_since_asked() ? wait_until(done) : done()) return true;
            if (passed >= limit) return false;
            fake_.pass(threshold() / 10);
        }
    }
    void settle() override {
        if (fired_since_asked()) wait_for(std::chrono::milliseconds(200));
    }
    Duration idle() const override { return fake_.idle(); }

private:
    bool fired_since_asked() {
        const bool fired = fake_.fired() != fired_seen_;
        fired_seen_ = fake_.fired();
        return fired;
    }

    PrivateBus bus_;
    ScopedEnv address_{"DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str()};
    FakeIdleMonitor fake_{bus_};
    std::unique_ptr<IdleWatch> made_ = Make::make();
    TakenByTheStandIn taken_{*made_, fake_};
    unsigned fired_seen_ = 0;
};

// Places without GNOME's compositor: a bus with nobody on it, no bus at all, none where the
// address says.
struct ABusWithNobodyOnIt {
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
};
struct NoBusAtAll {
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
};
struct NoBusAtItsAddress {
    TestDir dir;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("none")).c_str()};
};

// A place where the stand-in is missing, for the watch Make makes.
template <typename Make, typename Place>
class WithoutTheIdleMonitor : public IdleWatchDriver {
public:
    IdleWatch& watch() override { return *made_; }
    Duration threshold() const override { return std::chrono::minutes(1); }
    void input() override {}
    void pass(Duration) override { settle(); }
    bool pass_until(const std::function<bool()>& done, Duration) override { return done(); }
    void settle() override { wait_for(std::chrono::milliseconds(100)); }
    Duration idle() const override { return Duration(0); }

private:
    Place place_;
    std::unique_ptr<IdleWatch> made_ = Make::make();
};
