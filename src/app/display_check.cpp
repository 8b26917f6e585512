#include "display_check.h"

#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Nothing when a Wayland compositor answers where the toolkit would look; else why not.
std::optional<std::string> wayland_problem() {
    // The toolkit does not even try without it.
    if (variable("XDG_RUNTIME_DIR").empty())
        return "no Wayland display (XDG_RUNTIME_DIR is not set)";
    // A socket handed over by the compositor can be connected once: it is the toolkit's.
    if (!variable("WAYLAND_SOCKET").empty()) return std::nullopt;
    // A connection of its own, closed at once; the toolkit opens its own.
    wl_display* display = wl_display_connect(nullptr);
    if (display != nullptr) {
        wl_display_disconnect(display);
        return std::nullopt;
    }
    const std::string name = variable("WAYLAND_DISPLAY");
    if (name.empty()) return "no Wayland display (WAYLAND_DISPLAY is not set)";
    return "no Wayland display at " + name + " (" + std::strerror(errno) + ")";
}

std::optional<std::string> x11_problem() {
    const std::string name = variable("DISPLAY");
    if (name.empty()) return "no X display (DISPLAY is not set)";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return "no X display at " + name;
    XCloseDisplay(display);
    return std::nullopt;
}

// The backends GDK_BACKEND names, in its order; "*" stands for the others in the toolkit's.
std::vector<std::string> allowed_backends(const std::string& setting) {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        for (const std::string& known : names) {
            if (known == name) return;
        }
        names.push_back(name);
    };
    std::size_t start = 0;
    while (start <= setting.size()) {
        const std::size_t end = std::min(setting.find(',', start), setting.size());
        const std::string name = setting.substr(start, end - start);
        if (name == "*") {
            add("wayland");
            add("x11");
        } else if (!name.empty()) {
            add(name);
        }
        start = end + 1;
    }
    return names;
}

}  // namespace

DisplayProbe probe_display() {
    // Set but empty, it allows nothing, as the toolkit reads it.
    const bool set = std::getenv("GDK_BACKEND") != nullptr;
    const std::string setting = variable("GDK_BACKEND");
    std::string problems;
    for (const std::string& backend : allowed_backends(set ? setting : "*")) {
        std::optional<std::string> problem;
        DisplayKind kind = DisplayKind::X11;
        if (backend == "wayland") {
            kind = DisplayKind::Wayland;
            problem = wayland_problem();
        } else if (backend == "x11") {
            problem = x11_problem();
        } else if (backend == "broadway") {
            // A display this check does not know how to look for: the toolkit's to open.
            return {DisplayKind::Other, ""};
        } else {
            // No backend of the toolkit's by that name: it passes over it too.
            continue;
        }
        if (!problem) return {kind, ""};
        problems += (problems.empty() ? "" : " and ") + *problem;
    }
    if (problems.empty()) problems = "GDK_BACKEND allows no backend";
    if (set) problems += " (GDK_BACKEND=" + setting + ")";
    return {std::nullopt, problems};
}
