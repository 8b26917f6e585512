// Pictures of single windows, for looking at and for comparing pixel by pixel.
#pragma once

#include <wx/toplevel.h>

#include <string>

// Saves the window's contents (without a frame) to screenshots/NAME.png in the build tree and
// returns the file's path.
std::string window_picture(wxTopLevelWindow* window, const std::string& name);

// How many pixels differ between two pictures; -1 when they cannot be compared (a file missing,
// or sizes that differ).
long differing_pixels(const std::string& picture, const std::string& other);

// Moves the pointer to the screen's far corner, where it hovers over no window.
void keep_pointer_away();
