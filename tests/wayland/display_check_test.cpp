// Which display the program finds before the toolkit starts, against the compositor of the test
// and a display that is not there: GTK's order, what GDK_BACKEND allows, and one reason per way.
#include "display_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "scoped_env.h"

namespace {

TEST(DisplayCheck, FindsWhatTheToolkitWouldOpenAndSaysWhyNot) {
    const std::string compositor = std::getenv("WAYLAND_DISPLAY");
    const struct {
        std::optional<std::string> backend;  // GDK_BACKEND
        std::optional<std::string> wayland;  // WAYLAND_DISPLAY
        std::optional<std::string> x11;      // DISPLAY
        std::optional<DisplayKind> kind;
        std::string problem;
    } cases[] = {
        {std::nullopt, compositor, std::nullopt, DisplayKind::Wayland, ""},
        // Wayland first, as GTK tries it, even with an X display named.
        {std::nullopt, compositor, ":97", DisplayKind::Wayland, ""},
        {"*", compositor, std::nullopt, DisplayKind::Wayland, ""},
        // Set but empty, or naming no backend the toolkit has, it allows none; a name it does
        // not know is passed over.
        {"", compositor, ":97", std::nullopt, "GDK_BACKEND allows no backend (GDK_BACKEND=)"},
        {"bogus", compositor, ":97", std::nullopt,
         "GDK_BACKEND allows no backend (GDK_BACKEND=bogus)"},
        {"bogus,wayland", compositor, std::nullopt, DisplayKind::Wayland, ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "no Wayland display (WAYLAND_DISPLAY is not set) and no X display (DISPLAY is not set)"},
        {std::nullopt, "/nonexistent/wayland-9", ":97", std::nullopt,
         "no Wayland display at /nonexistent/wayland-9 (No such file or directory) and no X "
         "display at :97"},
        // Only X allowed: the compositor does not count.
        {"x11", compositor, std::nullopt, std::nullopt,
         "no X display (DISPLAY is not set) (GDK_BACKEND=x11)"},
        {"x11,wayland", compositor, std::nullopt, DisplayKind::Wayland, ""},
        {"wayland", std::nullopt, std::nullopt, std::nullopt,
         "no Wayland display (WAYLAND_DISPLAY is not set) (GDK_BACKEND=wayland)"},
        // One this check does not know is the toolkit's to open.
        {"broadway", std::nullopt, std::nullopt, DisplayKind::Other, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backend.value_or("(unset)") + " " + c.wayland.value_or("(unset)") + " " +
                     c.x11.value_or("(unset)"));
        const ScopedEnv backend("GDK_BACKEND", c.backend);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        const ScopedEnv x11("DISPLAY", c.x11);
        const DisplayProbe probe = probe_display();
        EXPECT_EQ(probe.kind, c.kind);
        EXPECT_EQ(probe.problem, c.problem);
    }
}

TEST(DisplayCheck, WaylandNeedsARuntimeFolderAsTheToolkitDoes) {
    const ScopedEnv backend("GDK_BACKEND", nullptr);
    const ScopedEnv x11("DISPLAY", nullptr);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const DisplayProbe probe = probe_display();
    EXPECT_FALSE(probe.kind);
    EXPECT_EQ(probe.problem,
              "no Wayland display (XDG_RUNTIME_DIR is not set) and no X display (DISPLAY is not "
              "set)");
}

}  // namespace
