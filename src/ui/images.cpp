#include "images.h"

#include <wx/filefn.h>
#include <wx/log.h>

wxBitmap load_png(const char* path) {
    if (!wxFileExists(path)) return wxBitmap();
    const wxLogNull quiet;
    wxBitmap bitmap(path, wxBITMAP_TYPE_PNG);
    return bitmap.IsOk() ? bitmap : wxBitmap();
}

wxIcon load_ico(const char* path) {
    if (!wxFileExists(path)) return wxIcon();
    const wxLogNull quiet;
    wxIcon icon(path, wxBITMAP_TYPE_ICO);
    return icon.IsOk() ? icon : wxIcon();
}
