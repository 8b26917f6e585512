/*
 * Looks at and drives sway through command-line tools: each question runs a shell command and
 * parses the text or the PNG file it leaves. Window lookups build on one another, from the full
 * list through the filter by process and title to the wait that repeats it. Nothing is cached
 * between calls, so a returned window or output is a snapshot that may be out of date by the time
 * a picture is taken of its rectangle. Pictures are reduced to shares of pixels, which callers
 * compare with thresholds.
 */
#include "sway_session.h"

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "command.h"
#include "wait_until.h"

std::vector<SwayWindow> sway_windows() {
    std::string lines;
    run("swaymsg -t get_tree | python3 '" SOURCE_DIR "/tests/wayland/sway_windows.py'", &lines);
    std::vector<SwayWindow> windows;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        SwayWindow w;
        std::string field;
        int focused = 0;
        int visible = 0;
        fields >> w.pid;
        // Extraction stops at the separator after the pid; left there, it would make the
        // tab-delimited read below return an empty shell.
        fields.ignore(1);
        std::getline(fields, w.shell, '\t');
        fields >> w.x >> w.y >> w.width >> w.height >> focused >> visible;
        fields.ignore(1);
        // Read up to the tab rather than with >>, so an empty app_id stays empty instead of
        // swallowing the title. The title comes last and takes the rest of the line, spaces
        // included.
        std::getline(fields, w.app_id, '\t');
        std::getline(fields, w.title);
        w.focused = focused != 0;
        w.visible = visible != 0;
        windows.push_back(w);
    }
    return windows;
}

std::vector<SwayWindow> windows_of(pid_t pid, const std::string& title) {
    std::vector<SwayWindow> found;
    for (const SwayWindow& w : sway_windows()) {
        if (w.pid == pid && (title.empty() || w.title == title)) found.push_back(w);
    }
    return found;
}

std::vector<SwayWindow> wait_for_windows_of(pid_t pid, std::size_t count,
                                            const std::string& title) {
    // The predicate refills this on each look, so after a timeout the caller gets the last look,
    // with too few or too many windows, and has to check the size itself.
    std::vector<SwayWindow> found;
    // Each look starts swaymsg and python: ten times a second.
    wait_until([&] { return (found = windows_of(pid, title)).size() == count; },
               std::chrono::seconds(10), std::chrono::milliseconds(100));
    return found;
}

WindowPicture picture_of(const SwayWindow& window, const std::string& name) {
    std::filesystem::create_directories(WAYLAND_SCREENSHOT_DIR);
    const std::string path = WAYLAND_SCREENSHOT_DIR "/" + name + ".png";
    // grim's region format: a 300 by 200 window at 10,20 gives "10,20 300x200".
    const std::string geometry = std::to_string(window.x) + "," + std::to_string(window.y) + " " +
                                 std::to_string(window.width) + "x" + std::to_string(window.height);
    WindowPicture picture;
    // A failed capture returns taken as false, which draws() rejects, so a test polling with it
    // simply tries again.
    if (run("grim -g '" + geometry + "' '" + path + "'") != 0) return picture;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return picture;
    picture.taken = true;
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    long dark = 0;
    long light = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < pixels; ++i) {
        // The weights add up to 1000, so luma stays within 0 to 255. Greys from 100 to 200 count
        // as neither dark nor light, and the two shares need not add up to 1.
        const int luma = (rgb[3 * i] * 299 + rgb[3 * i + 1] * 587 + rgb[3 * i + 2] * 114) / 1000;
        if (luma < 100) ++dark;
        if (luma > 200) ++light;
    }
    picture.dark = pixels > 0 ? static_cast<double>(dark) / pixels : 0;
    picture.light = pixels > 0 ? static_cast<double>(light) / pixels : 0;
    return picture;
}

void picture_of_output(const std::string& name) {
    std::filesystem::create_directories(WAYLAND_SCREENSHOT_DIR);
    // Without -o grim puts all outputs into one image. The result is not checked, as the picture
    // is only kept for looking at.
    run("grim '" WAYLAND_SCREENSHOT_DIR "/" + name + ".png'");
}

std::vector<SwayOutput> sway_outputs() {
    std::string lines;
    run("swaymsg -t get_outputs | python3 -c 'import json, sys\n"
        "for o in json.load(sys.stdin):\n"
        "    print(o[\"name\"], o[\"rect\"][\"x\"], o[\"rect\"][\"y\"])'",
        &lines);
    std::vector<SwayOutput> outputs;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        SwayOutput output;
        // A line counts only if the name and both coordinates parse.
        if (fields >> output.name >> output.x >> output.y) outputs.push_back(output);
    }
    return outputs;
}

OutputPicture picture_of_output(const std::string& output, unsigned colour,
                                const std::string& name) {
    std::filesystem::create_directories(WAYLAND_SCREENSHOT_DIR);
    const std::string path = WAYLAND_SCREENSHOT_DIR "/" + name + ".png";
    OutputPicture picture;
    if (run("grim -o '" + output + "' '" + path + "'") != 0) return picture;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return picture;
    picture.taken = true;
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    // The shift binds tighter than the mask: 0x1e2a33 gives 30, 42, 51.
    const int want[] = {static_cast<int>(colour >> 16 & 0xff), static_cast<int>(colour >> 8 & 0xff),
                        static_cast<int>(colour & 0xff)};
    long of_colour = 0;
    long light = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < pixels; ++i) {
        bool near = true;
        // All three channels must lie within 4 of the wanted ones: for red 30, 26 to 34 passes.
        for (int c = 0; c < 3; ++c) near = near && std::abs(rgb[3 * i + c] - want[c]) <= 4;
        if (near) ++of_colour;
        const int luma = (rgb[3 * i] * 299 + rgb[3 * i + 1] * 587 + rgb[3 * i + 2] * 114) / 1000;
        if (luma > 200) ++light;
    }
    picture.of_colour = pixels > 0 ? static_cast<double>(of_colour) / pixels : 0;
    picture.light = pixels > 0 ? static_cast<double>(light) / pixels : 0;
    return picture;
}

bool draws(const WindowPicture& picture) {
    // The output's own background is a dark grey: a window that never painted shows none of the
    // light, one that painted only its background none of the dark.
    return picture.taken && picture.light > 0.3 && picture.dark > 0.005;
}

void type_key(const std::string& key) { run("wtype -k '" + key + "'"); }

bool sway_command(const std::string& command) {
    // The single quotes keep the shell from splitting or expanding criteria such as [pid=12].
    return run("swaymsg '" + command + "' >/dev/null") == 0;
}
