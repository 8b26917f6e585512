// The first source that tells the time since the last input, GNOME's compositor first: against
// the stand-in for its idle monitor and a source of the test's own behind it, and the idle
// watch's contract over the monitor alone.
#include "first_idle_watch.h"

#include <gtest/gtest.h>

#include "fake_idle_monitor.h"
#include "idle_monitor_driver.h"
#include "idle_watch_contract.h"
#include "mutter_idle_monitor.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

// A source that answers as told, from the main loop, and keeps what it was asked.
class ToldSource : public IdleWatch {
public:
    ToldSource(bool tells, std::vector<std::string>& log) : tells_(tells), log_(log) {}
    void watch(std::function<void()> changed) override {
        log_.push_back("watch");
        g_idle_add(
            [](gpointer data) -> gboolean {
                auto* self = static_cast<ToldSource*>(data);
                self->answered_ = true;
                self->changed_();
                return G_SOURCE_REMOVE;
            },
            this);
        changed_ = std::move(changed);
    }
    std::optional<bool> detectable() const override {
        return answered_ ? std::optional<bool>(tells_) : std::nullopt;
    }
    void when_idle(Duration after, std::function<void(Duration)> away) override {
        log_.push_back("when_idle " + std::to_string(after.count()));
        away(after);
    }
    void when_active(std::function<void()> back) override {
        log_.push_back("when_active");
        back();
    }
    void cancel() override { log_.push_back("cancel"); }

private:
    bool tells_;
    bool answered_ = false;
    std::vector<std::string>& log_;
    std::function<void()> changed_;
};

struct Chain {
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    std::vector<std::string> log;
    int changes = 0;

    std::unique_ptr<FirstIdleWatch> make(std::vector<int> told) {
        std::vector<FirstIdleWatch::Candidate> candidates{
            [] { return std::make_unique<MutterIdleMonitor>(); }};
        for (const int tells : told) {
            candidates.emplace_back([this, tells]() -> std::unique_ptr<IdleWatch> {
                if (tells < 0) return nullptr;  // cannot be had here
                return std::make_unique<ToldSource>(tells == 1, log);
            });
        }
        auto watch = std::make_unique<FirstIdleWatch>(std::move(candidates));
        watch->watch([this] { ++changes; });
        return watch;
    }
};

TEST(FirstIdleWatch, GnomesCompositorFirstThenTheNextThatTells) {
    struct Case {
        bool compositor;
        std::vector<int> others;  // 1 tells, 0 does not, -1 cannot be had
        std::optional<std::size_t> chosen;
        long made;  // how many of the others were made
    } cases[] = {
        {true, {1}, 0, 0},
        {false, {1}, 1, 1},
        {false, {0, 1}, 2, 2},
        {false, {-1, 1}, 2, 1},
        {false, {0, -1}, std::nullopt, 1},
        {false, {}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Chain chain;
        std::unique_ptr<FakeIdleMonitor> compositor;
        if (c.compositor) compositor = std::make_unique<FakeIdleMonitor>(chain.bus);
        auto watch = chain.make(c.others);
        ASSERT_TRUE(wait_until([&] { return watch->detectable().has_value(); }));
        EXPECT_EQ(watch->chosen(), c.chosen);
        EXPECT_EQ(watch->detectable(), c.chosen.has_value());
        EXPECT_EQ(chain.changes, 1);
        // A source behind the one that tells is never made.
        EXPECT_EQ(std::count(chain.log.begin(), chain.log.end(), "watch"), c.made);
    }
}

// Requests made while the sources are asked reach the one that tells, once it has said so.
TEST(FirstIdleWatch, RequestsMadeWhileAskingGoToTheSourceThatTells) {
    Chain chain;
    auto watch = chain.make({0, 1});
    Duration told{0};
    int backs = 0;
    watch->when_idle(90s, [&](Duration idle) { told = idle; });
    watch->when_active([&] { ++backs; });
    ASSERT_TRUE(wait_until([&] { return watch->detectable().has_value(); }));
    EXPECT_EQ(told, 90s);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(chain.log,
              (std::vector<std::string>{"watch", "watch", "when_idle 90000", "when_active"}));
    watch->cancel();
    EXPECT_EQ(chain.log.back(), "cancel");

    // And nothing is kept for a chain where nothing tells.
    Chain none;
    auto nothing = none.make({0});
    nothing->when_idle(1s, [](Duration) { ADD_FAILURE() << "nothing tells"; });
    ASSERT_TRUE(wait_until([&] { return nothing->detectable().has_value(); }));
    nothing->when_active([] { ADD_FAILURE() << "nothing tells"; });
    nothing->cancel();
}

// GNOME's compositor as the one source, which the contract reaches through the chain.
struct MadeChain {
    static std::unique_ptr<IdleWatch> make() {
        return std::make_unique<FirstIdleWatch>(std::vector<FirstIdleWatch::Candidate>{
            [] { return std::make_unique<MutterIdleMonitor>(); }, [] { return nullptr; }});
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    FirstIdleWatch, IdleWatchContract,
    ::testing::Values(
        driver_named<IdleWatchDriver, OnTheIdleMonitorStandIn<MadeChain>>("OnTheStandIn")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    FirstIdleWatch, IdleWatchWithoutASource,
    ::testing::Values(
        driver_named<IdleWatchDriver, WithoutTheIdleMonitor<MadeChain, ABusWithNobodyOnIt>>(
            "NobodyOwnsTheName")),
    DriverName());
