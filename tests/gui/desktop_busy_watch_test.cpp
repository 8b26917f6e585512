// Whether the user is busy from the windows: real windows made full screen under a real window
// manager (openbox) on the test's own Xvfb.
#include "desktop_busy_watch.h"

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "x11_full_screen.h"

// Last: Xlib's macros (None, Bool) would break what comes after them.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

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
    ~ShownWindow() {
        if (widget != nullptr) gtk_widget_destroy(widget);
    }
    void close() {
        gtk_widget_destroy(widget);
        widget = nullptr;
    }
    // Made the active window by the window manager, as a click on it would: asked with the
    // server's time, which openbox's focus rules want.
    void activate() {
        GdkWindow* window = gtk_widget_get_window(widget);
        gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_get_server_time(window));
        EXPECT_TRUE(wait_until([&] { return gtk_window_is_active(GTK_WINDOW(widget)) != FALSE; }));
    }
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

TEST(DesktopBusyWatch, TheActiveWindowBeingFullScreen) {
    WindowManager openbox;
    Followed followed;
    ASSERT_TRUE(wait_until([&] { return followed.watch.detectable().has_value(); }));
    EXPECT_EQ(followed.watch.detectable(), true) << "openbox names the active window";
    EXPECT_FALSE(followed.watch.busy());

    ShownWindow presentation("presentation");
    presentation.activate();
    gtk_window_fullscreen(GTK_WINDOW(presentation.widget));
    EXPECT_TRUE(followed.becomes(true));

    // Another window comes to the front: the full-screen one is still there, but not in use.
    ShownWindow other("other");
    other.activate();
    EXPECT_TRUE(followed.becomes(false));
    presentation.activate();
    EXPECT_TRUE(followed.becomes(true));

    gtk_window_unfullscreen(GTK_WINDOW(presentation.widget));
    EXPECT_TRUE(followed.becomes(false));
    gtk_window_fullscreen(GTK_WINDOW(presentation.widget));
    ASSERT_TRUE(followed.becomes(true));
    presentation.close();
    EXPECT_TRUE(followed.becomes(false));
}

TEST(DesktopBusyWatch, WithoutAWindowManagerTheWindowsGiveNoSign) {
    X11FullScreen sign("", [] {});
    EXPECT_EQ(sign.reading(), BusyReading::Absent);
    Followed followed;
    ASSERT_TRUE(wait_until([&] { return followed.watch.detectable().has_value(); }));
    EXPECT_EQ(followed.watch.detectable(), false) << "no window manager, no service on the bus";
    EXPECT_FALSE(followed.watch.busy());
}

}  // namespace
