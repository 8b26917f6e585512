// Images are read from img/ in the working directory at the moment of use. A missing or broken
// file, or anything that is not a regular file, gives an empty image at once, never an error box
// or a wait: the timer still works without its pictures.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

wxBitmap load_png(const char* path);
// The picture at path and, where there is one, its twice as large drawing beside it (NAME@2x.png),
// which a screen that draws two pixels for one shows instead: sharp rather than scaled up. Empty
// when the picture itself cannot be loaded.
wxBitmapBundle load_picture(const char* path);
// Every size the icon file holds, so that each place the desktop shows it gets a fitting one.
wxIconBundle load_icons(const char* path);
