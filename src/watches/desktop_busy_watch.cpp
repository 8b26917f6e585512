#include "desktop_busy_watch.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include "x11_full_screen.h"

namespace {

std::vector<BusySigns::SignMaker> toolkit_signs() {
    GdkDisplay* display = gdk_display_get_default();
    // Under Wayland, Xwayland's active window is at most one of the X clients': no sign.
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return {};
    const std::string name = gdk_display_get_name(display);
    return {[name](std::function<void()> changed) -> std::unique_ptr<BusySign> {
        return std::make_unique<X11FullScreen>(name, std::move(changed));
    }};
}

}  // namespace

DesktopBusyWatch::DesktopBusyWatch() : BusySigns(toolkit_signs()) {}
