// The compositor the Wayland tests run in (with_sway.sh): its windows as it sees them, pictures of
// them, keys typed on its seat, and its own commands.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// One window in sway's tree.
struct SwayWindow {
    pid_t pid = 0;
    std::string shell;  // "xdg_shell" for a native Wayland client, "xwayland" for an X one
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
    bool visible = false;
    std::string app_id;
    std::string title;
};

// Every window the compositor has now.
std::vector<SwayWindow> sway_windows();

// Those of process pid whose title is title (any title when empty).
std::vector<SwayWindow> windows_of(pid_t pid, const std::string& title = "");

// Waits until process pid has exactly count windows with that title and returns them.
std::vector<SwayWindow> wait_for_windows_of(pid_t pid, std::size_t count,
                                            const std::string& title = "");

// What a picture of the window's rectangle holds, taken with grim and kept as
// screenshots/NAME.png in the build tree for looking at.
struct WindowPicture {
    bool taken = false;
    double dark = 0;   // the share of its pixels that are dark, as text is
    double light = 0;  // the share that are light, as a window's background is
};
WindowPicture picture_of(const SwayWindow& window, const std::string& name);

// A picture of the whole output, with the compositor's title bars, as screenshots/NAME.png.
void picture_of_output(const std::string& name);

// An output the compositor has: its name (HEADLESS-1) and where it stands in the layout.
struct SwayOutput {
    std::string name;
    int x = 0;
    int y = 0;
};
// Every output it has now, in its order.
std::vector<SwayOutput> sway_outputs();

// What a picture of one whole output (grim -o) holds, kept as screenshots/NAME.png: the share of
// its pixels within a few steps of colour (as 0xRRGGBB) and the share that are light.
struct OutputPicture {
    bool taken = false;
    double of_colour = 0;
    double light = 0;
};
OutputPicture picture_of_output(const std::string& output, unsigned colour,
                                const std::string& name);

// Drawn: text on a background, not a blank or unpainted surface.
bool draws(const WindowPicture& picture);

// Taps a key (an XKB keysym name) on the compositor's seat, where its focus is.
void type_key(const std::string& key);

// A command to sway (swaymsg); true when it succeeded.
bool sway_command(const std::string& command);
