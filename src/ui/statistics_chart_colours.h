// The statistics chart's colours, taken from the theme: it stands on the background lists have
// (white in a light theme, dark grey in a dark one), and every text on it reads there.
#pragma once

#include <wx/colour.h>

#include <array>

struct ChartColours {
    wxColour background;
    wxColour text;    // the chosen bar's and today's labels, the legend
    wxColour quiet;   // the axis and the other labels: greyer, still 4.5:1 at least
    wxColour grid;    // the gridlines
    wxColour chosen;  // behind the chosen bar
    wxColour work;
    wxColour breaks;
    // The shaded grids' levels, none to the most: the work's colour ever stronger on the
    // background, so that they differ in lightness, not in hue alone.
    std::array<wxColour, 5> shades;
};

// Mixed from the theme's colours for lists, as it stands now.
ChartColours chart_colours();
// For a background and its text colour (text is made readable on it first).
ChartColours chart_colours(const wxColour& background, const wxColour& text);
