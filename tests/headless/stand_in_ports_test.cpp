// The session's stand-ins for the desktop (session_stand_ins.h) against the ports' contracts:
// what the session's tests learn from them holds of the real watches too.
#include "idle_watch_contract.h"
#include "lock_and_busy_contract.h"
#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Duration = IdleWatch::Duration;

// The hand's time moves only when the driver moves it, a second at a time as the hand clock does.
struct HandIdleDriver {
    static constexpr const char* kName = "OnTheHandClock";
    static constexpr Duration kThreshold = 60s;
    static constexpr bool kCountsFromLastInput = true;

    Journal journal;
    HandClock clock;
    HandIdle hand{clock, journal};
    bool tells = true;

    IdleWatch& watch() { return hand; }
    void answer() { hand.answer(tells); }
    void input() { hand.input(); }
    void pass(Duration time) {
        clock.advance(std::chrono::duration_cast<std::chrono::seconds>(time));
    }
    bool pass_until(const std::function<bool()>& done, Duration limit) {
        for (Duration passed{0}; !done(); passed += 1s) {
            if (passed >= limit) return false;
            clock.advance(1s);
        }
        return true;
    }
    void settle() {}
    Duration idle() const { return hand.idle(); }
};

struct HandIdleAnsweringNone : HandIdleDriver {
    static constexpr const char* kName = "AnsweredNone";
    HandIdleAnsweringNone() { tells = false; }
};

struct HandLockDriver {
    static constexpr const char* kName = "ByHand";
    HandLock hand;
    bool tells = true;
    LockWatch& watch() { return hand; }
    void answer() { hand.answer(tells); }
    void set(bool locked) { hand.set(locked); }
    void settle() {}
};

struct HandLockAnsweringNone : HandLockDriver {
    static constexpr const char* kName = "AnsweredNone";
    HandLockAnsweringNone() { tells = false; }
};

struct HandBusyDriver {
    static constexpr const char* kName = "ByHand";
    HandBusy hand;
    bool tells = true;
    BusyWatch& watch() { return hand; }
    void answer() { hand.answer(tells); }
    void set(bool busy) { hand.set(busy); }
    void settle() {}
};

struct HandBusyAnsweringNone : HandBusyDriver {
    static constexpr const char* kName = "AnsweredNone";
    HandBusyAnsweringNone() { tells = false; }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(HandIdle, IdleWatchContract, HandIdleDriver, DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(HandIdle, IdleWatchWithoutASource, HandIdleAnsweringNone,
                               DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(HandLock, LockWatchContract, HandLockDriver, DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(HandLock, LockWatchWithoutASource, HandLockAnsweringNone,
                               DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(HandBusy, BusyWatchContract, HandBusyDriver, DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(HandBusy, BusyWatchWithoutASign, HandBusyAnsweringNone, DriverNames);
