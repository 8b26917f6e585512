/*
 * Takes and measures pictures by running command-line tools, import, compare and xdotool, on an
 * X11 display. Both picture functions return the path whether or not import succeeded, so a
 * failure shows only when the file is used. Comparing works on such files, while the contrast is
 * measured on an image already loaded.
 */
#include "window_pictures.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>

#include "gui_test_support.h"
#include "window_colours.h"

std::string window_picture(wxTopLevelWindow* window, const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    const std::string path = SCREENSHOT_DIR "/" + name + ".png";
    window->Refresh();
    window->Update();
    GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    const auto id = static_cast<unsigned long>(gdk_x11_window_get_xid(gdk));
    // Let the toolkit draw what it has been asked to before the X server is read.
    wait_for(std::chrono::milliseconds(50));
    run("import -window " + std::to_string(id) + " '" + path + "' 2>/dev/null");
    return path;
}

std::string screen_picture(const wxRect& area, const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    const std::string path = SCREENSHOT_DIR "/" + name + ".png";
    // An area of 520x370 at (40, 40) becomes "520x370+40+40"; +repage then drops that offset from
    // the saved picture.
    run("import -window root -crop " + std::to_string(area.width) + "x" +
        std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) +
        " +repage '" + path + "' 2>/dev/null");
    return path;
}

long differing_pixels(const std::string& picture, const std::string& other) {
    if (!std::filesystem::exists(picture) || !std::filesystem::exists(other)) return -1;
    std::string output;
    // compare prints the count on standard error and exits with 1 when pictures differ, 2 when
    // they cannot be compared.
    const int status =
        run("compare -metric AE '" + picture + "' '" + other + "' null: 2>&1", &output);
    if (status != 0 && status != 1) return -1;
    try {
        // Reads the leading number; output that starts with anything else throws and gives -1.
        return std::stol(output);
    } catch (const std::exception&) {
        return -1;
    }
}

double text_contrast(const wxImage& picture, const wxRect& rect) {
    const wxColour background(picture.GetRed(rect.x, rect.y), picture.GetGreen(rect.x, rect.y),
                              picture.GetBlue(rect.x, rect.y));
    // 1 is the ratio of a colour to itself, so a rect of one colour gives 1.
    double most = 1;
    for (int y = rect.y; y < rect.GetBottom(); ++y) {
        for (int x = rect.x; x < rect.GetRight(); ++x) {
            const wxColour c(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            most = std::max(most, contrast_ratio(background, c));
        }
    }
    return most;
}

// On a smaller screen, X stops the pointer at the bottom right corner.
void keep_pointer_away() { run("xdotool mousemove 4000 4000"); }
