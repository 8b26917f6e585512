#include "painted_label.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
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

void PaintedLabel::SetLabel(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    const wxSize size = DoGetBestSize();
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
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text_, 0, 0);
}

void PaintedLabel::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    draw(dc);
}

void PaintedLabel::describe() {
    AtkObject* accessible = gtk_widget_get_accessible(GetHandle());
    if (accessible == nullptr) return;
    atk_object_set_role(accessible, ATK_ROLE_LABEL);
    atk_object_set_name(accessible, text_.utf8_str());
}
