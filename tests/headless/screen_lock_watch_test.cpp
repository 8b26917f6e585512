// The session's lock watch on the desktop's screen lock, held to the lock watch's contract against
// stand-ins for logind on a private "system" bus and for the screen savers on a private session
// bus, and where nothing tells. Which source is asked when is the screen lock's own (its tests).
#include "screen_lock_watch.h"

#include <gtest/gtest.h>

#include "fake_session_lock.h"
#include "lock_and_busy_contract.h"
#include "scoped_env.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

// The two buses a watch made while the object lives reads.
struct Buses {
    PrivateBus system;
    PrivateBus session;
    ScopedEnv system_address{"DBUS_SYSTEM_BUS_ADDRESS", system.address().c_str()};
    ScopedEnv session_address{"DBUS_SESSION_BUS_ADDRESS", session.address().c_str()};
};

template <typename Desktop>
class LockDriver : public LockWatchDriver {
public:
    LockWatch& watch() override { return lock_; }
    void answer() override { EXPECT_TRUE(desktop_.ok()); }
    void set(bool locked) override { desktop_.set(locked); }
    void settle() override { wait_for(200ms); }

private:
    Desktop desktop_;
    ScreenLockWatch lock_;
};

struct LogindsSession {
    Buses buses;
    ScopedEnv session_id{"XDG_SESSION_ID", "7"};
    FakeLogin login{buses.system, {}};
    bool ok() const { return login.ok(); }
    void set(bool locked) { locked ? login.lock() : login.unlock(); }
};

// Where logind knows no session of this process.
template <FakeScreenSaver::Kind kind>
struct AScreenSaver {
    Buses buses;
    ScopedEnv session_id{"XDG_SESSION_ID", nullptr};
    FakeLogin login{buses.system, {"7", false, false}};
    FakeScreenSaver saver{buses.session, kind};
    bool ok() const { return saver.ok(); }
    void set(bool locked) { saver.set_active(locked); }
};

// Neither bus there: one missing at its address, the other turned off, either way round.
template <bool kSystemMissing>
class NoBuses : public LockWatchPlace {
public:
    LockWatch& watch() override { return lock_; }
    void settle() override { wait_for(200ms); }

private:
    TestDir dir_;
    ScopedEnv session_id_{"XDG_SESSION_ID", "7"};
    ScopedEnv system_address_{
        "DBUS_SYSTEM_BUS_ADDRESS",
        kSystemMissing ? "unix:path=" + dir_.file("no-such-socket") : std::string("disabled:")};
    ScopedEnv session_address_{
        "DBUS_SESSION_BUS_ADDRESS",
        kSystemMissing ? std::string("disabled:") : "unix:path=" + dir_.file("none-here-either")};
    ScreenLockWatch lock_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ScreenLockWatch, LockWatchContract,
    ::testing::Values(
        driver_named<LockWatchDriver, LockDriver<LogindsSession>>("LogindsSession"),
        driver_named<LockWatchDriver, LockDriver<AScreenSaver<FakeScreenSaver::Kind::Freedesktop>>>(
            "TheScreenSaver"),
        driver_named<LockWatchDriver, LockDriver<AScreenSaver<FakeScreenSaver::Kind::Gnome>>>(
            "GnomesScreenSaver")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    ScreenLockWatch, LockWatchWithoutASource,
    ::testing::Values(driver_named<LockWatchPlace, NoBuses<true>>("NoSystemBusAtItsAddress"),
                      driver_named<LockWatchPlace, NoBuses<false>>("NoSessionBusAtItsAddress")),
    DriverName());
