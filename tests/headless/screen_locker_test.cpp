// The break screen's lock button: the session locked through the desktop's screen saver, the
// freedesktop one first and GNOME's where it is the only one, against stand-ins on a private
// session bus.
#include "screen_locker.h"

#include <gtest/gtest.h>

#include "fake_session_lock.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace {

TEST(ScreenLocker, LocksThroughTheScreenSaverThatRuns) {
    for (const auto kind : {FakeScreenSaver::Kind::Freedesktop, FakeScreenSaver::Kind::Gnome}) {
        PrivateBus session;
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", session.address().c_str());
        FakeScreenSaver saver(session, kind);
        ASSERT_TRUE(saver.ok());
        ScreenLocker locker;
        locker.lock_now();
        EXPECT_TRUE(wait_until([&] { return saver.active(); })) << static_cast<int>(kind);
        // Asked again, on the connection it has.
        saver.set_active(false);
        locker.lock_now();
        EXPECT_TRUE(wait_until([&] { return saver.active(); })) << static_cast<int>(kind);
    }
}

}  // namespace
