#include "window_system.h"

#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

// The desktop entry's name without ".desktop" (packaging/org.wbtimer.timer.desktop).
constexpr const char* kDesktopEntryId = "org.wbtimer.timer";

}  // namespace

WindowSystem window_system() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return WindowSystem::Other;
    if (GDK_IS_X11_DISPLAY(display)) return WindowSystem::X11;
    if (GDK_IS_WAYLAND_DISPLAY(display)) return WindowSystem::Wayland;
    return WindowSystem::Other;
}

void present_window(wxTopLevelWindow& window, const std::string& activation_token) {
    if (activation_token.empty()) {
        window.Raise();
        return;
    }
    // On a realised window the toolkit hands it on at once: to the compositor as the request to
    // activate (Wayland), or as the window's startup id and the time of the user's action (X11).
    gtk_window_set_startup_id(GTK_WINDOW(window.GetHandle()), activation_token.c_str());
    // On X11 the raise is still to be asked for. On Wayland the token was the request: presenting
    // again would ask for a token of the program's own, which needs an input event it never had.
    if (window_system() != WindowSystem::Wayland) window.Raise();
}

void take_focus(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* shown = gtk_widget_get_window(widget);
    if (shown != nullptr && GDK_IS_X11_WINDOW(shown)) {
        gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_get_server_time(shown));
        return;
    }
    gtk_window_present(GTK_WINDOW(widget));
}

void name_windows_for_the_desktop_entry() {
    // GTK gives each new Wayland window the program's name as its application id.
    if (window_system() == WindowSystem::Wayland) g_set_prgname(kDesktopEntryId);
}
