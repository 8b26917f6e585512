/*
 * Reads the environment into a plain struct once and decides from that struct, so a caller can ask
 * again when the portal's answer is known.
 */
#include "hot_key_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

HotKeyEnvironment hot_key_environment(bool wayland_windows) {
    return {variable("WBTIMER_HOT_KEYS"), variable("XDG_SESSION_TYPE"), variable("WAYLAND_DISPLAY"),
            wayland_windows};
}

HotKeyPath choose_hot_key_path(const HotKeyEnvironment& environment, bool portal_offered) {
    // A value other than these two falls through to detection.
    const std::string forced = lower(environment.forced);
    if (forced == "x11") return HotKeyPath::X11;
    if (forced == "portal") return HotKeyPath::Portal;
    // One sign of Wayland is enough: session type "x11" with a non-empty WAYLAND_DISPLAY still
    // counts.
    const bool wayland = lower(environment.session_type) == "wayland" ||
                         !environment.wayland_display.empty() || environment.wayland_windows;
    return wayland && portal_offered ? HotKeyPath::Portal : HotKeyPath::X11;
}
