// Whether the session is locked, against stand-ins for logind on a private "system" bus and for
// the screen savers on a private session bus.
#include "screen_lock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "fake_session_lock.h"
#include "scoped_env.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

// The two buses a ScreenLock made while the object lives reads.
struct Buses {
    // The buses are declared first because the two address variables read them while being built.
    // Destruction runs the other way, so the variables go before the buses they name.
    PrivateBus system;
    PrivateBus session;
    ScopedEnv system_address{"DBUS_SYSTEM_BUS_ADDRESS", system.address().c_str()};
    ScopedEnv session_address{"DBUS_SESSION_BUS_ADDRESS", session.address().c_str()};
};

struct Watched {
    int changes = 0;
    // The counter comes before the lock, so it is already zero if the callback runs during
    // construction. The callback keeps this, so a Watched must stay where it was built.
    ScreenLock lock{[this] { ++changes; }};

    // Finding no source also counts as settled, since None differs from Probing. Tests check this
    // first, because source() and locked() say nothing final while probing.
    bool settles() {
        return wait_until([&] { return lock.source() != LockSource::Probing; });
    }
    // This passes at once if the state already matches, so it proves a change only after the
    // opposite state was seen.
    bool becomes(bool locked) {
        return wait_until([&] { return lock.locked() == locked; });
    }
};

TEST(ScreenLock, LogindsSessionLockUnlockAndTheHint) {
    Buses buses;
    const ScopedEnv session_id("XDG_SESSION_ID", "7");
    FakeLogin login(buses.system, {});
    ASSERT_TRUE(login.ok());
    // Asked after logind: a screen saver that says otherwise is not heard.
    FakeScreenSaver saver(buses.session, FakeScreenSaver::Kind::Freedesktop);
    Watched watched;
    ASSERT_TRUE(watched.settles());
    EXPECT_EQ(watched.lock.source(), LockSource::Logind);
    EXPECT_FALSE(watched.lock.locked());
    // The one call shows that the id from the environment was enough: GetSessionByPID was not
    // tried.
    EXPECT_EQ(login.calls, std::vector<std::string>{"GetSession 7"});

    login.lock();
    EXPECT_TRUE(watched.becomes(true));
    saver.set_active(false);
    login.unlock();
    EXPECT_TRUE(watched.becomes(false));
    saver.set_active(true);
    // A change that must not happen cannot be polled for: becomes(false) would pass before the
    // saver's signal arrived. The fixed wait gives a wrong reaction time to show.
    wait_for(200ms);
    EXPECT_FALSE(watched.lock.locked());
    // A locker that only tells logind through the hint.
    login.set_locked_hint(true);
    EXPECT_TRUE(watched.becomes(true));
    login.set_locked_hint(false);
    EXPECT_TRUE(watched.becomes(false));
}

TEST(ScreenLock, TheSessionOfThisProcessWhenTheIdIsMissingOrUnknown) {
    // Without the cast the list would mix nullptr_t with const char* and its element type could
    // not be deduced.
    for (const char* id : {static_cast<const char*>(nullptr), "", "99"}) {
        Buses buses;
        const ScopedEnv session_id("XDG_SESSION_ID", id);
        FakeLogin login(buses.system, {"7", true, true});
        Watched watched;
        ASSERT_TRUE(watched.settles());
        EXPECT_EQ(watched.lock.source(), LockSource::Logind);
        EXPECT_TRUE(watched.lock.locked()) << "locked already at the start";
        // Null and "" name no session, so the process id is asked for straight away. "99" is tried
        // by id first, and only its failure leads to GetSessionByPID.
        const std::vector<std::string> expected =
            id != nullptr && *id != '\0'
                ? std::vector<std::string>{"GetSession 99", "GetSessionByPID"}
                : std::vector<std::string>{"GetSessionByPID"};
        EXPECT_EQ(login.calls, expected);
    }
}

TEST(ScreenLock, TheScreenSaversInTurnWhereLogindKnowsNoSession) {
    // The row with both savers fixes the order of preference: the freedesktop one wins over the
    // GNOME one.
    struct Case {
        bool freedesktop;
        bool gnome;
        LockSource expected;
    } cases[] = {
        {true, false, LockSource::ScreenSaver},
        {false, true, LockSource::GnomeScreenSaver},
        {true, true, LockSource::ScreenSaver},
        {false, false, LockSource::None},
    };
    for (const Case& c : cases) {
        Buses buses;
        const ScopedEnv session_id("XDG_SESSION_ID", nullptr);
        FakeLogin login(buses.system, {"7", false, false});
        std::unique_ptr<FakeScreenSaver> freedesktop;
        std::unique_ptr<FakeScreenSaver> gnome;
        if (c.freedesktop) {
            freedesktop = std::make_unique<FakeScreenSaver>(buses.session,
                                                            FakeScreenSaver::Kind::Freedesktop);
        }
        if (c.gnome) {
            gnome = std::make_unique<FakeScreenSaver>(buses.session, FakeScreenSaver::Kind::Gnome);
        }
        Watched watched;
        ASSERT_TRUE(watched.settles());
        EXPECT_EQ(watched.lock.source(), c.expected) << c.freedesktop << c.gnome;
        // With both savers present, the one driven must be the one expected as the source, hence
        // freedesktop first. With neither, the pointer is null and there is nothing to drive.
        FakeScreenSaver* saver = c.freedesktop ? freedesktop.get() : gnome.get();
        if (saver == nullptr) continue;
        saver->set_active(true);
        EXPECT_TRUE(watched.becomes(true));
        saver->set_active(false);
        EXPECT_TRUE(watched.becomes(false));
    }
}

// The bus of the one that tells goes away while the session is locked: nothing can unlock it any
// more, so it no longer counts as locked.
TEST(ScreenLock, TheTellersBusGoneNothingTellsAndNothingIsLocked) {
    for (const bool logind : {true, false}) {
        SCOPED_TRACE(logind ? "logind" : "the screen saver");
        Buses buses;
        // Without the session's id, and its process unknown to logind: the screen saver tells.
        const ScopedEnv session_id("XDG_SESSION_ID", logind ? "7" : nullptr);
        FakeLogin login(buses.system, {"7", false, false});
        FakeScreenSaver saver(buses.session, FakeScreenSaver::Kind::Freedesktop);
        Watched watched;
        ASSERT_TRUE(watched.settles());
        EXPECT_EQ(watched.lock.source(), logind ? LockSource::Logind : LockSource::ScreenSaver);
        if (logind) {
            login.lock();
        } else {
            saver.set_active(true);
        }
        ASSERT_TRUE(watched.becomes(true));
        (logind ? buses.system : buses.session).kill_daemon();
        EXPECT_TRUE(watched.becomes(false));
        EXPECT_EQ(watched.lock.source(), LockSource::None);
    }
}

// A system bus that takes the connection and never answers: the watch is made all the same,
// and says it is still asking.
TEST(ScreenLock, NothingWaitsForASilentSystemBus) {
    const TestDir dir;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.file("silent");
    // The path has to fit in sun_path with its terminating zero, or the bound socket would not be
    // the one named in the environment.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing calls accept(): the kernel completes connections into the backlog, so a client gets
    // connected and then hears nothing.
    ASSERT_EQ(::listen(listener, 4), 0);
    const ScopedEnv system_address("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + path).c_str());
    {
        // The inner block ends the watch before the listener closes, so the bus stays silent, not
        // disconnected, for the lock's whole life.
        Watched watched;
        wait_for(300ms);
        EXPECT_EQ(watched.lock.source(), LockSource::Probing);
        EXPECT_FALSE(watched.lock.locked());
    }
    ::close(listener);
}

}  // namespace
