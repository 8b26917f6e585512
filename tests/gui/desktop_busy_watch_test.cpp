// Whether the user is busy from the windows, under a real window manager (openbox) on the test's
// own Xvfb: another client's windows (x_other_window) made active and full screen as a pager
// would, which the busy watch's contract plays on.
#include "desktop_busy_watch.h"

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "lock_and_busy_contract.h"
#include "other_windows.h"
#include "x11_full_screen.h"

namespace {

using namespace std::chrono_literals;

struct Followed {
    ScopedEnv desktop{"XDG_CURRENT_DESKTOP", nullptr};
    DesktopBusyWatch watch;
    Followed() {
        watch.watch([] {});
    }
    bool becomes(bool busy) {
        return wait_until([&] { return watch.busy() == busy; });
    }
};

// The full-screen window is still there behind another one, but not in use; and once it is
// gone, nothing is.
TEST(DesktopBusyWatch, OnlyTheActiveWindowCounts) {
    WindowManager openbox;
    Followed followed;
    OtherClientsWindow presentation;
    ASSERT_TRUE(activate_window(presentation.id()));
    ASSERT_TRUE(make_full_screen(presentation.id(), true));
    ASSERT_TRUE(followed.becomes(true));

    OtherClientsWindow other;
    ASSERT_TRUE(activate_window(other.id()));
    EXPECT_TRUE(followed.becomes(false));
    ASSERT_TRUE(activate_window(presentation.id()));
    EXPECT_TRUE(followed.becomes(true));
    presentation.close();
    EXPECT_TRUE(followed.becomes(false));
}

TEST(X11FullScreen, WithoutAWindowManagerThereIsNoSign) {
    X11FullScreen sign("", [] {});
    EXPECT_EQ(sign.reading(), BusyReading::Absent);
}

// The busy watch's contract: another client's window, active, put full screen and back.
class AnotherClientsFullScreenWindow : public BusyWatchDriver {
public:
    AnotherClientsFullScreenWindow() { EXPECT_TRUE(activate_window(window_.id())); }
    BusyWatch& watch() override { return watch_; }
    void set(bool busy) override { EXPECT_TRUE(make_full_screen(window_.id(), busy)); }
    void settle() override { wait_for(200ms); }

private:
    ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", nullptr};
    WindowManager openbox_;
    OtherClientsWindow window_;
    DesktopBusyWatch watch_;
};

// No window manager names the active window, and nothing on the bus tells.
class NoWindowManager : public BusyWatchPlace {
public:
    BusyWatch& watch() override { return watch_; }
    void settle() override { wait_for(200ms); }

private:
    ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", nullptr};
    DesktopBusyWatch watch_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    DesktopBusyWatch, BusyWatchContract,
    ::testing::Values(driver_named<BusyWatchDriver, AnotherClientsFullScreenWindow>(
        "AnotherClientsFullScreenWindow")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    DesktopBusyWatch, BusyWatchWithoutASign,
    ::testing::Values(driver_named<BusyWatchPlace, NoWindowManager>("NoWindowManager")),
    DriverName());
