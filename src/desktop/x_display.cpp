#include "x_display.h"

#include <X11/Xlib.h>

#include <cstdlib>

std::optional<std::string> x_display_problem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return "cannot open the display: DISPLAY is not set";
    // A connection of its own, closed at once; the toolkit opens its own.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::string("cannot open the display ") + name;
    XCloseDisplay(display);
    return std::nullopt;
}
