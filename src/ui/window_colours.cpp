/*
 * Picks a text colour by measured contrast: each colour is reduced to a luminance, two luminances
 * give a ratio, and the theme's colour is kept when its ratio reaches the threshold, else the
 * better of two fixed colours.
 */
#include "window_colours.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kReadable = 4.5;
// The light theme's own text colour, and the dark theme's: what text looks like elsewhere.
const wxColour kDarkText(0x2e, 0x34, 0x36);
const wxColour kLightText(0xee, 0xee, 0xec);

double luminance(const wxColour& c) {
    const auto channel = [](unsigned char value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

}  // namespace

double contrast_ratio(const wxColour& a, const wxColour& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter goes on top, so the order of the arguments doesn't matter: white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour readable_on(const wxColour& background, const wxColour& theme_text) {
    if (theme_text.IsOk() && contrast_ratio(background, theme_text) >= kReadable) return theme_text;
    return contrast_ratio(background, kDarkText) >= contrast_ratio(background, kLightText)
               ? kDarkText
               : kLightText;
}
