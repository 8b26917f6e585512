// Whether the user is busy from the windows, under a real window manager (openbox) on the test's
// own Xvfb: another client's windows (x_other_window) made active and full screen as a pager
// would, which the busy watch's contract plays on, and the windows of this process, which are no
// sign.
#include "desktop_busy_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "gui_test_support.h"
#include "lock_and_busy_contract.h"
#include "other_windows.h"
#include "x11_full_screen.h"

// Last: Xlib's macros (None, Bool) would break what comes after them.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using namespace std::chrono_literals;

// A plain top-level window of this process, shown.
struct ShownWindow {
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);

    explicit ShownWindow(const char* title) {
        gtk_window_set_title(GTK_WINDOW(widget), title);
        gtk_window_set_default_size(GTK_WINDOW(widget), 300, 200);
        gtk_widget_show(widget);
        // Mapped once the window manager has taken it on.
        EXPECT_TRUE(wait_until([&] { return gtk_widget_get_mapped(widget) != FALSE; }));
    }
    ~ShownWindow() { gtk_widget_destroy(widget); }
    unsigned long id() const { return GDK_WINDOW_XID(gtk_widget_get_window(widget)); }
};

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

// A full-screen window of the timer's own (a break shown over the whole screen) would hold the
// timer's own end notice: the windows of this process are no sign, another client's are, and so
// is one that names this process's id on another machine.
TEST(DesktopBusyWatch, TheTimersOwnFullScreenWindowIsNoSign) {
    WindowManager openbox;
    Followed followed;
    ShownWindow own("break");
    ASSERT_TRUE(activate_window(own.id()));
    gtk_window_fullscreen(GTK_WINDOW(own.widget));
    ASSERT_TRUE(wait_until([&] { return is_full_screen(own.id()); }));

    const struct {
        const char* name;
        std::vector<std::string> owner;
    } others[] = {
        {"another client", {}},
        {"this process's id on another machine", {std::to_string(::getpid()), "elsewhere"}},
    };
    for (const auto& other : others) {
        OtherClientsWindow window(other.owner);
        ASSERT_TRUE(activate_window(window.id())) << other.name;
        ASSERT_TRUE(make_full_screen(window.id(), true)) << other.name;
        EXPECT_TRUE(followed.becomes(true)) << other.name;
        ASSERT_TRUE(activate_window(own.id()));
        ASSERT_TRUE(is_full_screen(own.id()));
        EXPECT_TRUE(followed.becomes(false)) << other.name << ", then ours again";
    }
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
