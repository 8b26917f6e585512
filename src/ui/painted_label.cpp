#include "painted_label.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/stattext.h>

#include "shaped_digits.h"
#include "window_system.h"

namespace {

void set_source(cairo_t* cr, const wxColour& colour) {
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
}

}  // namespace

PaintedLabel::PaintedLabel(wxWindow* parent, const wxString& text, const wxFont& font,
                           const wxString& name)
    : text_(text), text_utf8_(text.utf8_string()) {
    // It paints its background itself, in the colour it is given.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name);
    SetFont(font);
    // The text colour a GTK label has, so that it looks like one.
    SetForegroundColour(wxStaticText::GetClassDefaultAttributes().colFg);
    SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, &PaintedLabel::on_paint, this);
    if (AtkObject* accessible = gtk_widget_get_accessible(GetHandle())) {
        atk_object_set_role(accessible, ATK_ROLE_LABEL);
        atk_object_set_description(accessible, "");
    }
    describe();
}

PaintedLabel::~PaintedLabel() = default;

bool PaintedLabel::SetFont(const wxFont& font) {
    if (!wxWindow::SetFont(font)) return false;
    digits_of_one_width_.reset();
    shaped_.reset();
    return true;
}

const ShapedDigits* PaintedLabel::shaped(cairo_t* cr) const {
    if (!shaped_) shaped_ = ShapedDigits::shape(cr, GetFont().GetNativeFontInfo()->description);
    return shaped_->get();
}

bool PaintedLabel::digits_of_one_width() const {
    // Known from the shaped characters where they are (the first drawing shapes them); else
    // measured once per font, at the first change rather than at start, instead of the whole
    // text at every tick: laying it out costs a countdown's tick about a sixth of its work.
    if (shaped_ && *shaped_) return (*shaped_)->digits_of_one_width();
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
    if (text == text_) {
        // At rest (paused, ended): the change held back is told now.
        if (untold_) {
            if (AtkObject* accessible = gtk_widget_get_accessible(GetHandle()))
                tell_name_changed(accessible);
        }
        return;
    }
    const bool same_size = fits_like_shown(text);
    text_ = text;
    text_utf8_ = text.utf8_string();
    const wxSize size = same_size ? GetSize() : DoGetBestSize();
    if (size != GetSize()) {
        InvalidateBestSize();
        SetSize(size);
        Refresh();
    } else if (IsShownOnScreen()) {
        draw_now();
    }
    describe();
}

void PaintedLabel::draw_now() {
    GdkWindow* window = GTKGetDrawingWindow();
    if (window_system() != WindowSystem::X11 || window == nullptr) {
        Refresh();
        return;
    }
    // Drawn over the old text now rather than at the window's next repaint cycle; the X server
    // clips it to what is visible, and an exposed part is painted again as usual.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    cairo_t* cr = gdk_cairo_create(window);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (shaped(cr) != nullptr) {
        draw(cr, nullptr);
    } else {
        wxClientDC dc(this);
        draw_through(dc);
    }
    cairo_destroy(cr);
}

wxSize PaintedLabel::DoGetBestSize() const { return GetTextExtent(text_); }

void PaintedLabel::draw(cairo_t* cr, wxDC* dc) const {
    // Shaped at the first change the label draws itself, not for the window's first picture.
    const ShapedDigits* digits = dc != nullptr && !shaped_ ? nullptr : shaped(cr);
    if (digits == nullptr || !digits->covers(text_utf8_)) {
        if (dc != nullptr) draw_through(*dc);
        return;
    }
    cairo_save(cr);
    set_source(cr, GetBackgroundColour());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    set_source(cr, GetForegroundColour());
    digits->draw(cr, text_utf8_);
    cairo_restore(cr);
}

void PaintedLabel::draw_through(wxDC& dc) const {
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
    wxGraphicsContext* context = dc.GetGraphicsContext();
    auto* cr = context != nullptr ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (cr != nullptr) {
        draw(cr, &dc);
    } else {
        draw_through(dc);
    }
}

void PaintedLabel::set_description(const wxString& description) {
    if (description == description_) return;
    description_ = description;
    if (AtkObject* accessible = gtk_widget_get_accessible(GetHandle()))
        atk_object_set_description(accessible, description_.utf8_str());
}

void PaintedLabel::describe() {
    AtkObject* accessible = gtk_widget_get_accessible(GetHandle());
    if (accessible == nullptr) return;
    if (accessible->name == nullptr) {
        // The first name, which ATK tells no one of.
        atk_object_set_name(accessible, text_utf8_.c_str());
        told_ = std::chrono::steady_clock::now();
        return;
    }
    // What atk_object_set_name stores, without its notification each time.
    g_free(accessible->name);
    accessible->name = g_strdup(text_utf8_.c_str());
    untold_ = true;
    if (std::chrono::steady_clock::now() - told_ >= kTellEvery) tell_name_changed(accessible);
}

void PaintedLabel::tell_name_changed(AtkObject* accessible) {
    g_object_notify(G_OBJECT(accessible), "accessible-name");
    told_ = std::chrono::steady_clock::now();
    untold_ = false;
}
