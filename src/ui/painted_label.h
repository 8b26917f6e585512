// A line of text that draws itself, for text that changes every second.
//
// A GTK label asks the whole window to lay itself out again at each change, and the window then
// asks the X server where it stands and how large the work area is: five round trips a second,
// and a full repaint cycle of the window. This one draws a new text of the same size straight
// into the window, at once; only a text that needs another size lays the window out again (it
// sizes itself to its text, left-aligned, as a GTK label does).
#pragma once

#include <wx/window.h>

#include <optional>

class wxDC;

class PaintedLabel : public wxWindow {
public:
    PaintedLabel(wxWindow* parent, const wxString& text, const wxFont& font, const wxString& name);

    void SetLabel(const wxString& text) override;
    bool SetFont(const wxFont& font) override;
    wxString GetLabel() const override { return text_; }
    // What a screen reader says after the text: what the text is of.
    void set_description(const wxString& description);
    // Read, not used: Tab passes it by, as it passes a GTK label.
    bool AcceptsFocus() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void draw(wxDC& dc) const;
    void on_paint(wxPaintEvent& event);
    // Tells assistive technology what it shows, as a GTK label would.
    void describe();
    // Whether text is sure to take the room the shown one takes without measuring it: digits of
    // one width in one font stand in for each other, every other character stays where it is.
    bool fits_like_shown(const wxString& text) const;

    bool digits_of_one_width() const;

    wxString text_;
    wxString description_;
    mutable std::optional<bool> digits_of_one_width_;  // in the font set last, once measured
};
