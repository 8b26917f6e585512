#include "images.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

#include "file_reader.h"

// Read through the same reader as the settings: a FIFO, a device or a folder in a picture's place
// gives an empty image at once instead of holding the window. Decoded by wxWidgets' own handlers,
// not by the toolkit's file loader: that one looks the format up in the MIME database and loads a
// plug-in library for it (ICO), all at start-up.

namespace {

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

wxBitmapBundle load_picture(const char* path, double scale) {
    const wxBitmap picture = load_png(path);
    if (!picture.IsOk()) return wxBitmapBundle();
    if (scale <= 1) return wxBitmapBundle::FromBitmap(picture);
    std::string larger = path;
    const std::size_t extension = larger.rfind(".png");
    if (extension == std::string::npos) return wxBitmapBundle::FromBitmap(picture);
    larger.insert(extension, "@2x");
    const wxBitmap twice = load_png(larger.c_str());
    // A larger picture of any other size would be drawn out of shape.
    if (!twice.IsOk() || twice.GetSize() != 2 * picture.GetSize())
        return wxBitmapBundle::FromBitmap(picture);
    return wxBitmapBundle::FromBitmaps(picture, twice);
}

wxIconBundle load_icons(const char* path) {
    const FileBytes file = read_regular_file(path, kFileSizeCap);
    if (file.status != ReadStatus::Read) return wxIconBundle();
    wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
    const wxLogNull quiet;
    return wxIconBundle(stream, wxBITMAP_TYPE_ICO);
}
