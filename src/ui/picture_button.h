// A small button that shows a picture from img/, or, when the picture cannot be loaded, a short
// word in its place: a button must never stand empty with no word of what it does.
#pragma once

#include <wx/bmpbuttn.h>

class PictureButton : public wxBitmapButton {
public:
    struct Picture {
        const char* path;  // relative to the working folder
        const char* word;  // the source text shown, translated, when it cannot be loaded
        const char* name;  // the source text a screen reader says for it
    };

    // text: the colour of its words, which are drawn on white.
    PictureButton(wxWindow* parent, const Picture& picture, const wxString& tip, const char* name,
                  const wxColour& text);

    // Shows another picture, as the pause button does while paused. Whether it was loaded.
    bool show(const Picture& picture);

    // Whether the picture shown now came from its file, and which file that is.
    bool shows_picture() const { return shows_picture_; }
    const char* picture_path() const { return path_; }

private:
    wxBitmap word_bitmap(const wxString& word) const;
    // Moved to a screen of another scale: the picture read again for it.
    void on_dpi_changed(wxDPIChangedEvent& event);

    Picture picture_{};
    double loaded_for_scale_ = 1;
    const char* path_ = nullptr;
    bool shows_picture_ = false;
};
