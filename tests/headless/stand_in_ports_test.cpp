// The session's stand-ins for the desktop (session_stand_ins.h) against the ports' contracts:
// what the session's tests learn from them holds of the real watches too.
#include "idle_watch_contract.h"
#include "lock_and_busy_contract.h"
#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

// The hand's time moves only when the driver moves it, a second at a time as the hand clock does.
class HandIdleDriver : public IdleWatchDriver {
public:
    // With tells false, answer() hands the watch a no instead of a yes; the suites for a watch
    // without a source run on that.
    explicit HandIdleDriver(bool tells = true) : tells_(tells) {}
    IdleWatch& watch() override { return hand_; }
    Duration threshold() const override { return 1min; }
    void answer() override { hand_.answer(tells_); }
    void input() override { hand_.input(); }
    void pass(Duration time) override {
        // The cast drops any part of a second: 2500 ms moves the clock by 2 s.
        clock_.advance(std::chrono::duration_cast<std::chrono::seconds>(time));
    }
    bool pass_until(const std::function<bool()>& done, Duration limit) override {
        // The condition is asked before each step, so one that already holds costs no time. With a
        // limit of 3 s the clock moves three times at most, and the condition is asked once more
        // after the third before giving up.
        for (Duration passed{0}; !done(); passed += 1s) {
            if (passed >= limit) return false;
            clock_.advance(1s);
        }
        return true;
    }
    void settle() override {}
    Duration idle() const override { return hand_.idle(); }

private:
    bool tells_;
    Journal journal_;
    HandClock clock_;
    // Stays last: members are built in the order they are declared, and this one is given the
    // clock and the journal.
    HandIdle hand_{clock_, journal_};
};

// driver_named is given a type and a name but no constructor arguments, so the answer has to be
// part of the type.
struct HandIdleAnsweringNone : HandIdleDriver {
    HandIdleAnsweringNone() : HandIdleDriver(false) {}
};

// One driver for both yes-or-no watches: Hand must be usable as a Watch, be built without
// arguments, and have answer(bool) and set(bool).
template <typename Hand, typename Watch>
class HandDriver : public YesNoDriver<Watch> {
public:
    explicit HandDriver(bool tells = true) : tells_(tells) {}
    Watch& watch() override { return hand_; }
    void answer() override { hand_.answer(tells_); }
    void set(bool yes) override { hand_.set(yes); }
    void settle() override {}

private:
    bool tells_;
    Hand hand_;
};

template <typename Hand, typename Watch>
struct HandAnsweringNone : HandDriver<Hand, Watch> {
    HandAnsweringNone() : HandDriver<Hand, Watch>(false) {}
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    HandIdle, IdleWatchContract,
    ::testing::Values(driver_named<IdleWatchDriver, HandIdleDriver>("OnTheHandClock")),
    DriverName());
// The prefix may repeat, since the suite differs.
INSTANTIATE_TEST_SUITE_P(
    HandIdle, IdleWatchWithoutASource,
    ::testing::Values(driver_named<IdleWatchDriver, HandIdleAnsweringNone>("AnsweredNone")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    HandLock, LockWatchContract,
    ::testing::Values(driver_named<LockWatchDriver, HandDriver<HandLock, LockWatch>>("ByHand")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    HandLock, LockWatchWithoutASource,
    ::testing::Values(
        driver_named<LockWatchPlace, HandAnsweringNone<HandLock, LockWatch>>("AnsweredNone")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    HandBusy, BusyWatchContract,
    ::testing::Values(driver_named<BusyWatchDriver, HandDriver<HandBusy, BusyWatch>>("ByHand")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    HandBusy, BusyWatchWithoutASign,
    ::testing::Values(
        driver_named<BusyWatchPlace, HandAnsweringNone<HandBusy, BusyWatch>>("AnsweredNone")),
    DriverName());
