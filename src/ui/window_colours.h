// Colours that stay readable whatever the desktop's theme: the main window is white by design,
// so what is drawn on it must be dark even where the theme's text is light.
#pragma once

#include <wx/colour.h>

// How far apart two colours are to the eye, as WCAG 2 measures it: 1 (the same) to 21 (black
// and white).
double contrast_ratio(const wxColour& a, const wxColour& b);

// The theme's colour for text on background where it reads there (4.5:1 at least), else a dark
// grey or a light one, whichever reads.
wxColour readable_on(const wxColour& background, const wxColour& theme_text);
