#include "painted_label.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/stattext.h>

PaintedLabel::PaintedLabel(wxWindow* parent, const wxString& text, const wxFont& font,
                           const wxString& name)
    : text_(text) {
    // It paints its background itself, in the colour it is given.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name);
    SetFont(font);
    // The text colour a GTK label has, so that it looks like one.
    SetForegroundColour(wxStaticText::GetClassDefaultAttributes().colFg);
    SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, &PaintedLabel::on_paint, this);
    describe();
}

bool PaintedLabel::SetFont(const wxFont& font) {
    if (!wxWindow::SetFont(font)) return false;
    digits_of_one_width_.reset();
    return true;
}

bool PaintedLabel::digits_of_one_width() const {
    // Measured once per font, at the first change rather than at start, instead of the whole
    // text at every tick: laying it out costs a countdown's tick about a sixth of its work.
    if (!digits_of_one_width_) {
        const wxSize zero = GetTextExtent("0");
        bool same = true;
        for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
            same = same && GetTextExtent(digit) == zero;
        digits_of_one_width_ = same;
    }
    return *digits_of_one_width_;
}

bool PaintedLabel::fits_like_shown(const wxString& text) const {
    if (text.length() != text_.length() || !digits_of_one_width()) return false;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const wxUniChar a = text[i];
        const wxUniChar b = text_[i];
        const bool both_digits = a >= '0' && a <= '9' && b >= '0' && b <= '9';
        if (a != b && !both_digits) return false;
    }
    return true;
}

void PaintedLabel::SetLabel(const wxString& text) {
    if (text == text_) return;
    const bool same_size = fits_like_shown(text);
    text_ = text;
    const wxSize size = same_size ? GetSize() : DoGetBestSize();
    if (size != GetSize()) {
        InvalidateBestSize();
        SetSize(size);
        Refresh();
    } else if (IsShownOnScreen()) {
        // Drawn over the old text now rather than at the window's next repaint cycle; the X
        // server clips it to what is visible, and an exposed part is painted again as usual.
        wxClientDC dc(this);
        draw(dc);
    }
    describe();
}

wxSize PaintedLabel::DoGetBestSize() const { return GetTextExtent(text_); }

void PaintedLabel::draw(wxDC& dc) const {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Straight into the graphics context where there is one: the DC's own DrawText measures the
    // text once more only to keep a bounding box that nothing here reads.
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
        context->SetFont(GetFont(), GetForegroundColour());
        context->DrawText(text_, 0, 0);
        return;
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text_, 0, 0);
}

void PaintedLabel::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    draw(dc);
}

void PaintedLabel::set_description(const wxString& description) {
    if (description == description_) return;
    description_ = description;
    describe();
}

void PaintedLabel::describe() {
    AtkObject* accessible = gtk_widget_get_accessible(GetHandle());
    if (accessible == nullptr) return;
    atk_object_set_role(accessible, ATK_ROLE_LABEL);
    atk_object_set_name(accessible, text_.utf8_str());
    atk_object_set_description(accessible, description_.utf8_str());
}
