#include "picture_button.h"

#include <wx/dcmemory.h>

#include <algorithm>

#include "accessible_names.h"
#include "images.h"
#include "ui_text.h"

namespace {

// The size the layout gives the small buttons.
const wxSize kButtonSize(25, 25);

}  // namespace

wxBitmap PictureButton::word_bitmap(const wxString& word) const {
    wxMemoryDC dc;
    // Small enough for a word of three characters to fit the button. Asked only here: the
    // toolkit makes a widget of the theme to tell a control's default font.
    dc.SetFont(GetFont().Smaller().Smaller());
    const wxSize extent = dc.GetTextExtent(word);
    wxBitmap bitmap(std::max(extent.x, 1), std::max(extent.y, 1));
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(word, 0, 0);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

PictureButton::PictureButton(wxWindow* parent, const Picture& picture, const wxString& tip,
                             const char* name, const wxColour& text)
    : wxBitmapButton(parent, wxID_ANY, wxBitmap(), wxDefaultPosition, kButtonSize, wxBORDER_NONE,
                     wxDefaultValidator, name) {
    SetToolTip(tip);
    SetForegroundColour(text);
    show(picture);
    Bind(wxEVT_DPI_CHANGED, &PictureButton::on_dpi_changed, this);
}

void PictureButton::on_dpi_changed(wxDPIChangedEvent& event) {
    event.Skip();
    if (GetContentScaleFactor() != loaded_for_scale_) show(picture_);
}

bool PictureButton::show(const Picture& picture) {
    path_ = picture.path;
    picture_ = picture;
    loaded_for_scale_ = GetContentScaleFactor();
    const wxBitmapBundle bitmap = load_picture(picture.path, loaded_for_scale_);
    shows_picture_ = bitmap.IsOk();
    if (shows_picture_) {
        SetLabel(wxString());
        SetBitmap(bitmap);
    } else {
        // A bitmap button shows no text of its own: the word is drawn as its picture. The label
        // keeps it for assistive technology.
        const wxString word = tr(picture.word);
        SetLabel(word);
        SetBitmap(word_bitmap(word));
    }
    // Its tooltip says more than what it is; a screen reader says the short word, whether the
    // picture or the word shows.
    name_for_readers(this, tr(picture.name));
    SetBackgroundColour(*wxWHITE);
    // A word wider than the button widens it, rather than be cut off. In the window's own units:
    // a picture for twice the pixels takes the room of the one it stands for.
    const wxSize shown = GetBitmap().GetLogicalSize();
    SetMinSize(wxSize(std::max(kButtonSize.x, shown.x), std::max(kButtonSize.y, shown.y)));
    return shows_picture_;
}
