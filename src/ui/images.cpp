#include "images.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "file_reader.h"

namespace {

// Read through the same reader as the settings: a FIFO, a device or a folder in a picture's
// place gives an empty image at once instead of holding the window.
wxImage load_image(const char* path, wxBitmapType type) {
    const FileBytes file = read_regular_file(path, kFileSizeCap);
    if (file.status != ReadStatus::Read) return wxImage();
    wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
    const wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(stream, type)) return wxImage();
    return image;
}

}  // namespace

wxBitmap load_png(const char* path) {
    const wxImage image = load_image(path, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon load_ico(const char* path) {
    const wxImage image = load_image(path, wxBITMAP_TYPE_ICO);
    wxIcon icon;
    if (image.IsOk()) icon.CopyFromBitmap(wxBitmap(image));
    return icon.IsOk() ? icon : wxIcon();
}
