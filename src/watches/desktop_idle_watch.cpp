/*
 * Builds the ordered list of idle sources that the base class tries one by one. The list holds
 * factories, so no source is made until its turn comes.
 */
#include "desktop_idle_watch.h"

#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <string>

#include "mutter_idle_monitor.h"
#include "wayland_idle.h"
#include "x11_idle_time.h"

namespace {

std::vector<FirstIdleWatch::Candidate> candidates() {
    // Stands first and needs no display, so it is tried even where the toolkit has none.
    std::vector<FirstIdleWatch::Candidate> made{
        [] { return std::make_unique<MutterIdleMonitor>(); }};
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return made;
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
        made.emplace_back([display]() -> std::unique_ptr<IdleWatch> {
            // Looked up when the candidate's turn comes; without a seat the null result makes the
            // base class go on to the next.
            GdkSeat* seat = gdk_display_get_default_seat(display);
            if (seat == nullptr) return nullptr;
            return std::make_unique<WaylandIdle>(gdk_wayland_display_get_wl_display(display),
                                                 gdk_wayland_seat_get_wl_seat(seat));
        });
    } else if (GDK_IS_X11_DISPLAY(display)) {
        // Copied into the factory, which runs later and so does not lean on the display's own
        // string.
        const std::string name = gdk_display_get_name(display);
        made.emplace_back([name] { return std::make_unique<X11IdleTime>(name); });
    }
    return made;
}

}  // namespace

DesktopIdleWatch::DesktopIdleWatch() : FirstIdleWatch(candidates()) {}
