// The idle watch's cases (idle_watch_contract.h says what they hold each implementation to).
#include "idle_watch_contract.h"

#include <optional>

#include "wait_until.h"

// Brings the watch to the point where it is known to be detectable. A failed ASSERT leaves only
// this helper, so the cases call it inside ASSERT_NO_FATAL_FAILURE to stop as well.
void IdleWatchContract::start() {
    watch().watch([] {});
    driver->answer();
    ASSERT_TRUE(wait_until([&] { return watch().detectable().has_value(); }));
    ASSERT_EQ(watch().detectable(), true);
}

// Notes the driver's idle time in the same callback as the one the watch tells, so the two can be
// compared. told is held by reference and must outlive the request.
void IdleWatchContract::when_idle(Duration after, IdleRequestTold& told) {
    watch().when_idle(after, [this, &told](Duration idle) {
        ++told.calls;
        told.idle = idle;
        told.idle_then = driver->idle();
    });
}

void IdleWatchContract::when_active(int& backs) {
    watch().when_active([&backs] { ++backs; });
}

void IdleWatchContract::away_for_the_threshold() {
    // Starts the idle time afresh, so the wait does not depend on what the case did before. Four
    // thresholds are only the limit; the wait ends once the request has fired.
    driver->input();
    IdleRequestTold away;
    when_idle(threshold, away);
    ASSERT_TRUE(driver->pass_until([&] { return away.calls == 1; }, 4 * threshold));
}

TEST_P(IdleWatchContract, IsUnknownUntilTheDesktopAnswersThenToldOnce) {
    IdleWatch& watch = this->watch();
    EXPECT_EQ(watch.detectable(), std::nullopt);
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        // Read inside the callback: the watch must know its answer before it tells, not just soon
        // after.
        known_when_told = watch.detectable();
    });
    int told_later = 0;
    watch.watch([&] { ++told_later; });
    driver->answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, true);
    // Gives a wrong second call time to arrive before the counts are checked.
    driver->settle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(told_later, 0) << "a second watch does nothing";
    EXPECT_EQ(watch.detectable(), true);
}

TEST_P(IdleWatchContract, AwayOnceWhenNoInputCameForTheThresholdWithTheIdleTimeThen) {
    ASSERT_NO_FATAL_FAILURE(start());
    driver->input();
    IdleRequestTold away;
    when_idle(threshold, away);
    // Nine tenths of the threshold: 900 ms if it were 1000.
    driver->pass(threshold - threshold / 10);
    EXPECT_EQ(away.calls, 0) << "not before the threshold";
    ASSERT_TRUE(driver->pass_until([&] { return away.calls == 1; }, 4 * threshold));
    EXPECT_GE(away.idle, threshold);
    EXPECT_LE(away.idle, away.idle_then) << "no more than has passed since the last input";
    // Implementations may count from the last input or from the call; one that counts from the
    // call cannot know of earlier idle time and reports exactly the threshold.
    if (!driver->counts_from_last_input()) {
        EXPECT_EQ(away.idle, threshold) << "counted from the call, it tells just the threshold";
    }

    // Once: neither input nor another threshold's time without input after it bring it again.
    driver->input();
    // Half a threshold more than a request still in place would need to fire again.
    driver->pass(threshold + threshold / 2);
    EXPECT_EQ(away.calls, 1);
}

// Say the threshold is 1000 ms and the first request told 1000. The second asks for 900: counted
// from the last input it must tell at least 1000 and less than 1900, as it fires without a new
// wait. Counted from the call it tells 900, while the driver has seen at least 1900 pass.
TEST_P(IdleWatchContract, AThresholdAlreadyPassedFiresAtOnceWithTheWholeTime) {
    ASSERT_NO_FATAL_FAILURE(start());
    driver->input();
    IdleRequestTold first;
    when_idle(threshold, first);
    ASSERT_TRUE(driver->pass_until([&] { return first.calls == 1; }, 4 * threshold));
    // Less than has passed since the last input.
    const Duration shorter = threshold * 9 / 10;
    IdleRequestTold second;
    when_idle(shorter, second);
    ASSERT_TRUE(driver->pass_until([&] { return second.calls == 1; }, 4 * threshold));
    if (driver->counts_from_last_input()) {
        EXPECT_GE(second.idle, first.idle) << "counted from the last input, not from the call";
        EXPECT_LT(second.idle, first.idle + shorter) << "it did not wait for the threshold again";
        EXPECT_LE(second.idle, second.idle_then);
    } else {
        EXPECT_EQ(second.idle, shorter) << "counted from the call, it tells just the threshold";
        EXPECT_GE(second.idle_then, first.idle + shorter);
    }
}

TEST_P(IdleWatchContract, BackOnceAtTheNextInputAndNotBefore) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(away_for_the_threshold());
    int backs = 0;
    when_active(backs);
    driver->pass(threshold / 2);
    EXPECT_EQ(backs, 0) << "no input yet";
    driver->input();
    ASSERT_TRUE(driver->pass_until([&] { return backs == 1; }, threshold));
    // A second input while no request is in place: a callback that was not dropped after its first
    // call would count it.
    driver->input();
    driver->settle();
    EXPECT_EQ(backs, 1) << "once";
    // The next request hears the next input; the one before still does not.
    int next = 0;
    when_active(next);
    driver->input();
    ASSERT_TRUE(driver->pass_until([&] { return next == 1; }, threshold));
    EXPECT_EQ(backs, 1);
}

TEST_P(IdleWatchContract, CancelDropsBothRequests) {
    ASSERT_NO_FATAL_FAILURE(start());
    driver->input();
    IdleRequestTold away;
    int backs = 0;
    when_idle(threshold, away);
    when_active(backs);
    watch().cancel();
    // Enough idle time, and then an input, to set off both requests had cancel() left them.
    driver->pass(threshold + threshold / 2);
    driver->input();
    driver->settle();
    EXPECT_EQ(away.calls, 0);
    EXPECT_EQ(backs, 0);
    // And it takes the next requests.
    IdleRequestTold next;
    when_idle(threshold, next);
    ASSERT_TRUE(driver->pass_until([&] { return next.calls == 1; }, 4 * threshold));
    EXPECT_EQ(away.calls, 0);
}

TEST_P(IdleWatchContract, ANewRequestReplacesTheOneBefore) {
    ASSERT_NO_FATAL_FAILURE(start());
    driver->input();
    IdleRequestTold sooner;
    IdleRequestTold later;
    // Half the threshold, so if the second request did not replace it, it would fire on the way to
    // the later one.
    when_idle(threshold / 2, sooner);
    when_idle(threshold, later);
    ASSERT_TRUE(driver->pass_until([&] { return later.calls == 1; }, 4 * threshold));
    EXPECT_EQ(sooner.calls, 0) << "it would have come first";
    EXPECT_GE(later.idle, threshold);

    int replaced = 0;
    int backs = 0;
    when_active(replaced);
    when_active(backs);
    driver->input();
    ASSERT_TRUE(driver->pass_until([&] { return backs == 1; }, threshold));
    // backs may be told first; the wait lets a replaced callback that is still alive show itself.
    driver->settle();
    EXPECT_EQ(replaced, 0);
}

// A missing source is an answer too: detectable() goes from unknown to false, and the callback of
// watch() still comes once. Requests made after that are accepted but stay silent, through two
// thresholds of idle time and an input, and cancel() changes nothing.
TEST_P(IdleWatchWithoutASource, IsNotDetectableToldOnceAndCallsNothing) {
    IdleWatch& watch = driver->watch();
    EXPECT_EQ(watch.detectable(), std::nullopt);
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        known_when_told = watch.detectable();
    });
    driver->answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, false);

    int calls = 0;
    watch.when_idle(driver->threshold(), [&](IdleWatch::Duration) { ++calls; });
    watch.when_active([&] { ++calls; });
    driver->pass(2 * driver->threshold());
    driver->input();
    driver->settle();
    watch.cancel();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(watch.detectable(), false);
}

void RealInputDriver::input() {
    // Taken before the input is sent, so idle() never counts from later than its arrival. The
    // cases rely on this when they expect the watch to tell no more than the driver's own time.
    last_input_ = Clock::now();
    send_input();
}

// Time really passes here, so the cases take as long as the thresholds they wait for.
void RealInputDriver::pass(Duration time) { wait_for(time); }

bool RealInputDriver::pass_until(const std::function<bool()>& done, Duration limit) {
    return wait_until(done, limit);
}

// That something does not happen cannot be waited for, so this allows a fixed 200 ms for stray
// calls to come in.
void RealInputDriver::settle() { wait_for(std::chrono::milliseconds(200)); }

IdleWatch::Duration RealInputDriver::idle() const {
    return std::chrono::duration_cast<Duration>(Clock::now() - last_input_);
}
