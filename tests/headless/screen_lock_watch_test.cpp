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

struct LogindsSession {
    static constexpr const char* kName = "LogindsSession";
    Buses buses;
    ScopedEnv session_id{"XDG_SESSION_ID", "7"};
    FakeLogin login{buses.system, {}};
    ScreenLockWatch lock;

    LockWatch& watch() { return lock; }
    void answer() { EXPECT_TRUE(login.ok()); }
    void set(bool locked) { locked ? login.lock() : login.unlock(); }
    void settle() { wait_for(200ms); }
};

// Where logind knows no session of this process.
template <FakeScreenSaver::Kind kind>
struct AScreenSaver {
    static constexpr const char* kName =
        kind == FakeScreenSaver::Kind::Gnome ? "GnomesScreenSaver" : "TheScreenSaver";
    Buses buses;
    ScopedEnv session_id{"XDG_SESSION_ID", nullptr};
    FakeLogin login{buses.system, {"7", false, false}};
    FakeScreenSaver saver{buses.session, kind};
    ScreenLockWatch lock;

    LockWatch& watch() { return lock; }
    void answer() { EXPECT_TRUE(saver.ok()); }
    void set(bool locked) { saver.set_active(locked); }
    void settle() { wait_for(200ms); }
};

// Neither bus there: one missing at its address, the other turned off, either way round.
template <bool kSystemMissing>
struct NoBuses {
    static constexpr const char* kName =
        kSystemMissing ? "NoSystemBusAtItsAddress" : "NoSessionBusAtItsAddress";
    TestDir dir;
    ScopedEnv session_id{"XDG_SESSION_ID", "7"};
    ScopedEnv system_address{
        "DBUS_SYSTEM_BUS_ADDRESS",
        kSystemMissing ? "unix:path=" + dir.file("no-such-socket") : std::string("disabled:")};
    ScopedEnv session_address{
        "DBUS_SESSION_BUS_ADDRESS",
        kSystemMissing ? std::string("disabled:") : "unix:path=" + dir.file("none-here-either")};
    ScreenLockWatch lock;

    LockWatch& watch() { return lock; }
    void answer() {}
    void settle() { wait_for(200ms); }
};

using Sources = ::testing::Types<LogindsSession, AScreenSaver<FakeScreenSaver::Kind::Freedesktop>,
                                 AScreenSaver<FakeScreenSaver::Kind::Gnome>>;
using Nothing = ::testing::Types<NoBuses<true>, NoBuses<false>>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(ScreenLockWatch, LockWatchContract, Sources, DriverNames);
INSTANTIATE_TYPED_TEST_SUITE_P(ScreenLockWatch, LockWatchWithoutASource, Nothing, DriverNames);
