// Pictures of single windows, for looking at and for comparing pixel by pixel.
#pragma once

#include <wx/image.h>
#include <wx/toplevel.h>

#include <string>

// Saves the window's contents (without a frame) to screenshots/NAME.png in the build tree and
// returns the file's path.
std::string window_picture(wxTopLevelWindow* window, const std::string& name);

// Saves what the screen shows in area (a window and the menu it opened, say) to
// screenshots/NAME.png in the build tree and returns the file's path.
std::string screen_picture(const wxRect& area, const std::string& name);

// How many pixels differ between two pictures; -1 when they cannot be compared (a file missing,
// or sizes that differ).
long differing_pixels(const std::string& picture, const std::string& other);

// How legible the text in rect of picture is: the contrast between its background (the colour at
// its top-left corner) and the colour farthest from it, which is what its text is drawn in.
double text_contrast(const wxImage& picture, const wxRect& rect);

// Moves the pointer to the screen's far corner, where it hovers over no window.
void keep_pointer_away();
