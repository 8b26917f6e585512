// Images are read from img/ in the working directory at the moment of use. A missing or broken
// file, or anything that is not a regular file, gives an empty image at once, never an error box
// or a wait: the timer still works without its pictures.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

wxBitmap load_png(const char* path);
// The picture at path and, where there is one and the screen draws more than one pixel for one
// (scale, the window's content scale factor), its twice as large drawing beside it
// (NAME@2x.png), shown there instead: sharp rather than scaled up. A screen of one pixel for one
// never shows it, and it is not read for one. Empty when the picture itself cannot be loaded.
wxBitmapBundle load_picture(const char* path, double scale);
// Every size the icon file holds, so that each place the desktop shows it gets a fitting one.
wxIconBundle load_icons(const char* path);
