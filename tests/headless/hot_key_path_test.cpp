/*
 * Checks how the way to grab hot keys is chosen from the session's environment and from whether
 * the portal is offered. A forced word, in either case, decides first, and a forced portal holds
 * even when none is offered. Otherwise any sign of Wayland leads to the portal if it is offered,
 * and X11 is what remains.
 */
#include "hot_key_path.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(HotKeyPath, ChoiceTable) {
    const struct {
        HotKeyEnvironment environment;  // forced, session type, Wayland display, Wayland windows
        // Rows that give three values leave the fourth, the Wayland windows, false.
        bool offered;
        HotKeyPath path;
    } cases[] = {
        {{"", "x11", ""}, true, HotKeyPath::X11},
        {{"", "wayland", ""}, true, HotKeyPath::Portal},
        {{"", "Wayland", ""}, true, HotKeyPath::Portal},
        {{"", "wayland", ""}, false, HotKeyPath::X11},
        {{"", "", "wayland-0"}, true, HotKeyPath::Portal},
        {{"", "x11", "wayland-0"}, true, HotKeyPath::Portal},
        {{"", "", "wayland-0"}, false, HotKeyPath::X11},
        {{"", "tty", ""}, true, HotKeyPath::X11},
        {{"", "", ""}, true, HotKeyPath::X11},
        {{"x11", "wayland", "wayland-0"}, true, HotKeyPath::X11},
        {{"X11", "wayland", ""}, true, HotKeyPath::X11},
        {{"portal", "x11", ""}, false, HotKeyPath::Portal},
        {{"PORTAL", "", ""}, true, HotKeyPath::Portal},
        // A word the switch does not know leaves the choice to the session.
        {{"gnome", "wayland", ""}, true, HotKeyPath::Portal},
        {{"gnome", "x11", ""}, true, HotKeyPath::X11},
        {{" x11", "wayland", ""}, true, HotKeyPath::Portal},
        // Windows on the compositor's default socket, with nothing set.
        {{"", "", "", true}, true, HotKeyPath::Portal},
        {{"", "", "", true}, false, HotKeyPath::X11},
        {{"x11", "", "", true}, true, HotKeyPath::X11},
    };
    // The rows have no names, so a failure prints every input, quoted to make empty words and the
    // leading space of ' x11' visible.
    for (const auto& c : cases) {
        EXPECT_EQ(choose_hot_key_path(c.environment, c.offered), c.path)
            << "'" << c.environment.forced << "' '" << c.environment.session_type << "' '"
            << c.environment.wayland_display << "' " << c.environment.wayland_windows << " offered "
            << c.offered;
    }
}

}  // namespace
