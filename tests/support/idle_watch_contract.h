// What every IdleWatch does, as session_ports.h says it, written once and run against each
// implementation in the test program where it can run (GoogleTest's typed tests: a program
// instantiates IdleWatchContract with the drivers of its sources, IdleWatchWithoutASource with
// the drivers of places where nothing tells).
//
// A source that tells:
// - detectable() is nothing until the desktop has answered; watch() tells changed once that is
//   known (and known by then), and a second watch() does nothing;
// - when_idle calls away once, when no input has come for the threshold, with the idle time then:
//   never less than the threshold, never more than has passed since the last input;
// - it counts from the last input, not from the call: a threshold already passed fires at once,
//   telling the whole time (the Wayland protocols cannot: theirs count from the request, and tell
//   just the threshold);
// - when_active calls back once, at the next input, and not before;
// - cancel drops both; a new request of either kind replaces the one before (what each source
//   says of itself, and what the session counts on when it asks anew).
// A place where nothing tells: detectable() is false once told, told once, and nothing asked is
// ever called.
//
// A driver plays the desktop for one implementation; the cases use nothing else:
//   static constexpr const char* kName;              the instantiation's name for it
//   static constexpr IdleWatch::Duration kThreshold; a threshold on the source's own scale
//   static constexpr bool kCountsFromLastInput;      false where the source counts from the call
//   IdleWatch& watch();                              the implementation
//   void answer();           lets the desktop answer the watch where a test must say so
//   void input();            a key or the pointer, now
//   void pass(Duration);     no input for that long, then what is due has been told
//   bool pass_until(done, Duration limit);  no input until done() holds, at most limit
//   void settle();           what is due now has been told
//   Duration idle() const;   the time since the last input, never less than the desktop counts
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "driver_names.h"
#include "session_ports.h"
#include "wait_until.h"

// What a request was told, and the time since the last input the driver saw then.
struct IdleRequestTold {
    int calls = 0;
    IdleWatch::Duration idle{0};
    IdleWatch::Duration idle_then{0};
};

template <typename Driver>
class IdleWatchContract : public ::testing::Test {
protected:
    using Duration = IdleWatch::Duration;
    static constexpr Duration kThreshold = Driver::kThreshold;

    Driver driver;
    IdleWatch& watch() { return driver.watch(); }

    // Watched, and the desktop has answered that it tells.
    void start() {
        watch().watch([this] { ++changes; });
        driver.answer();
        ASSERT_TRUE(wait_until([&] { return watch().detectable().has_value(); }));
        ASSERT_EQ(watch().detectable(), true);
    }
    void when_idle(Duration after, IdleRequestTold& told) {
        watch().when_idle(after, [this, &told](Duration idle) {
            ++told.calls;
            told.idle = idle;
            told.idle_then = driver.idle();
        });
    }
    void when_active(int& backs) {
        watch().when_active([&backs] { ++backs; });
    }
    // The user has been away for the threshold: no input came since the last away.
    void away_for_the_threshold() {
        driver.input();
        IdleRequestTold away;
        when_idle(kThreshold, away);
        ASSERT_TRUE(driver.pass_until([&] { return away.calls == 1; }, 4 * kThreshold));
    }

    int changes = 0;
};

TYPED_TEST_SUITE_P(IdleWatchContract);

TYPED_TEST_P(IdleWatchContract, IsUnknownUntilTheDesktopAnswersThenToldOnce) {
    IdleWatch& watch = this->watch();
    EXPECT_EQ(watch.detectable(), std::nullopt);
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        known_when_told = watch.detectable();
    });
    int told_later = 0;
    watch.watch([&] { ++told_later; });
    this->driver.answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, true);
    this->driver.settle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(told_later, 0) << "a second watch does nothing";
    EXPECT_EQ(watch.detectable(), true);
}

TYPED_TEST_P(IdleWatchContract, AwayOnceWhenNoInputCameForTheThresholdWithTheIdleTimeThen) {
    ASSERT_NO_FATAL_FAILURE(this->start());
    constexpr auto kThreshold = TestFixture::kThreshold;
    this->driver.input();
    IdleRequestTold away;
    this->when_idle(kThreshold, away);
    this->driver.pass(kThreshold - kThreshold / 10);
    EXPECT_EQ(away.calls, 0) << "not before the threshold";
    ASSERT_TRUE(this->driver.pass_until([&] { return away.calls == 1; }, 4 * kThreshold));
    EXPECT_GE(away.idle, kThreshold);
    EXPECT_LE(away.idle, away.idle_then) << "no more than has passed since the last input";

    // Once: neither input nor another threshold's time without input after it bring it again.
    this->driver.input();
    this->driver.pass(kThreshold + kThreshold / 2);
    EXPECT_EQ(away.calls, 1);
}

TYPED_TEST_P(IdleWatchContract, AThresholdAlreadyPassedFiresAtOnceWithTheWholeTime) {
    ASSERT_NO_FATAL_FAILURE(this->start());
    constexpr auto kThreshold = TestFixture::kThreshold;
    this->driver.input();
    IdleRequestTold first;
    this->when_idle(kThreshold, first);
    ASSERT_TRUE(this->driver.pass_until([&] { return first.calls == 1; }, 4 * kThreshold));
    // Less than has passed since the last input.
    const auto shorter = kThreshold * 9 / 10;
    IdleRequestTold second;
    this->when_idle(shorter, second);
    ASSERT_TRUE(this->driver.pass_until([&] { return second.calls == 1; }, 4 * kThreshold));
    if constexpr (TypeParam::kCountsFromLastInput) {
        EXPECT_GE(second.idle, first.idle) << "counted from the last input, not from the call";
        EXPECT_LT(second.idle, first.idle + shorter) << "it did not wait for the threshold again";
        EXPECT_LE(second.idle, second.idle_then);
    } else {
        EXPECT_EQ(second.idle, shorter) << "counted from the call, it tells just the threshold";
        EXPECT_GE(second.idle_then, first.idle + shorter);
    }
}

TYPED_TEST_P(IdleWatchContract, BackOnceAtTheNextInputAndNotBefore) {
    ASSERT_NO_FATAL_FAILURE(this->start());
    ASSERT_NO_FATAL_FAILURE(this->away_for_the_threshold());
    int backs = 0;
    this->when_active(backs);
    this->driver.pass(TestFixture::kThreshold / 2);
    EXPECT_EQ(backs, 0) << "no input yet";
    this->driver.input();
    ASSERT_TRUE(this->driver.pass_until([&] { return backs == 1; }, TestFixture::kThreshold));
    this->driver.input();
    this->driver.settle();
    EXPECT_EQ(backs, 1) << "once";
    // The next request hears the next input; the one before still does not.
    int next = 0;
    this->when_active(next);
    this->driver.input();
    ASSERT_TRUE(this->driver.pass_until([&] { return next == 1; }, TestFixture::kThreshold));
    EXPECT_EQ(backs, 1);
}

TYPED_TEST_P(IdleWatchContract, CancelDropsBothRequests) {
    ASSERT_NO_FATAL_FAILURE(this->start());
    constexpr auto kThreshold = TestFixture::kThreshold;
    this->driver.input();
    IdleRequestTold away;
    int backs = 0;
    this->when_idle(kThreshold, away);
    this->when_active(backs);
    this->watch().cancel();
    this->driver.pass(kThreshold + kThreshold / 2);
    this->driver.input();
    this->driver.settle();
    EXPECT_EQ(away.calls, 0);
    EXPECT_EQ(backs, 0);
    // And it takes the next requests.
    IdleRequestTold next;
    this->when_idle(kThreshold, next);
    ASSERT_TRUE(this->driver.pass_until([&] { return next.calls == 1; }, 4 * kThreshold));
    EXPECT_EQ(away.calls, 0);
}

TYPED_TEST_P(IdleWatchContract, ANewRequestReplacesTheOneBefore) {
    ASSERT_NO_FATAL_FAILURE(this->start());
    constexpr auto kThreshold = TestFixture::kThreshold;
    this->driver.input();
    IdleRequestTold sooner;
    IdleRequestTold later;
    this->when_idle(kThreshold / 2, sooner);
    this->when_idle(kThreshold, later);
    ASSERT_TRUE(this->driver.pass_until([&] { return later.calls == 1; }, 4 * kThreshold));
    EXPECT_EQ(sooner.calls, 0) << "it would have come first";
    EXPECT_GE(later.idle, kThreshold);

    int replaced = 0;
    int backs = 0;
    this->when_active(replaced);
    this->when_active(backs);
    this->driver.input();
    ASSERT_TRUE(this->driver.pass_until([&] { return backs == 1; }, kThreshold));
    this->driver.settle();
    EXPECT_EQ(replaced, 0);
}

REGISTER_TYPED_TEST_SUITE_P(IdleWatchContract, IsUnknownUntilTheDesktopAnswersThenToldOnce,
                            AwayOnceWhenNoInputCameForTheThresholdWithTheIdleTimeThen,
                            AThresholdAlreadyPassedFiresAtOnceWithTheWholeTime,
                            BackOnceAtTheNextInputAndNotBefore, CancelDropsBothRequests,
                            ANewRequestReplacesTheOneBefore);

// A place where nothing tells the time since the last input: a driver as above, whose answer()
// lets the desktop say that nothing tells.
template <typename Driver>
class IdleWatchWithoutASource : public ::testing::Test {
protected:
    Driver driver;
};

TYPED_TEST_SUITE_P(IdleWatchWithoutASource);

TYPED_TEST_P(IdleWatchWithoutASource, IsNotDetectableToldOnceAndCallsNothing) {
    IdleWatch& watch = this->driver.watch();
    EXPECT_EQ(watch.detectable(), std::nullopt);
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        known_when_told = watch.detectable();
    });
    this->driver.answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, false);

    int calls = 0;
    watch.when_idle(TypeParam::kThreshold, [&](IdleWatch::Duration) { ++calls; });
    watch.when_active([&] { ++calls; });
    this->driver.pass(2 * TypeParam::kThreshold);
    this->driver.input();
    this->driver.settle();
    watch.cancel();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(watch.detectable(), false);
}

REGISTER_TYPED_TEST_SUITE_P(IdleWatchWithoutASource, IsNotDetectableToldOnceAndCallsNothing);
