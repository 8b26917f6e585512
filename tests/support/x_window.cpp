/*
 * Asks xdotool for the window's size, works out the button's middle from it and has xdotool click
 * there.
 */
#include "x_window.h"

#include "command.h"

namespace {

// The bottom row's buttons are 25 pixels high.
constexpr int kRowMiddleAboveBottom = 13;

}  // namespace

void click_bottom_row(const std::string& window, int index, int count) {
    std::string geometry;
    run("xdotool getwindowgeometry --shell " + window, &geometry);
    const auto value = [&](const std::string& name) {
        const auto at = geometry.find(name + "=");
        return at == std::string::npos ? 0 : std::stoi(geometry.substr(at + name.size() + 1));
    };
    // Multiplies before dividing to keep the integer result close: at width 300 the middle one of
    // 3 buttons gives 300 * 3 / 6 = 150.
    const int x = value("WIDTH") * (2 * index + 1) / (2 * count);
    const int y = value("HEIGHT") - kRowMiddleAboveBottom;
    run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click 1");
}
