#include "statistics_chart_colours.h"

#include <wx/settings.h>

#include "window_colours.h"

namespace {

constexpr double kReadable = 4.5;

// share of a, the rest of b.
wxColour mix(const wxColour& a, const wxColour& b, double share) {
    const auto channel = [share](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(x * share + y * (1 - share) + 0.5);
    };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()),
                    channel(a.Blue(), b.Blue()));
}

bool is_dark(const wxColour& c) { return c.GetLuminance() < 0.5; }

}  // namespace

ChartColours chart_colours(const wxColour& background, const wxColour& theme_text) {
    ChartColours colours;
    colours.background = background;
    colours.text = readable_on(background, theme_text);
    // Six parts text to four of background: #666 on white, as the chart always had; more text
    // where that would not read.
    double share = 0.6;
    do {
        colours.quiet = mix(colours.text, background, share);
        share += 0.05;
    } while (contrast_ratio(colours.quiet, background) < kReadable && share < 1);
    colours.grid = mix(colours.text, background, 2.0 / 15);  // #ddd on white
    // Blue and orange: told apart with every kind of colour vision, and in grey. On a dark
    // background the blue is lighter, or its bars would sink into it.
    colours.work = is_dark(background) ? wxColour(0x62, 0x9B, 0xDE) : wxColour(0x2F, 0x6D, 0xB5);
    colours.breaks = wxColour(0xF0, 0x9A, 0x2E);
    // Light enough to tell the chosen bar, faint enough to read its label on it.
    colours.chosen = mix(colours.work, background, is_dark(background) ? 0.25 : 0.13);
    colours.shades[0] = mix(colours.text, background, 0.1);
    const double strengths[] = {0.4, 0.6, 0.8, 1.0};
    for (int level = 1; level < 5; ++level)
        colours.shades[level] = mix(colours.work, background, strengths[level - 1]);
    return colours;
}

ChartColours chart_colours() {
    return chart_colours(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX),
                         wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
}
