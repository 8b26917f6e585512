// A line of text that draws itself, for text that changes every second.
//
// A GTK label asks the whole window to lay itself out again at each change, and the window then
// asks the X server where it stands and how large the work area is: five round trips a second,
// and a full repaint cycle of the window. This one draws a new text of the same size straight
// into the window, at once; only a text that needs another size lays the window out again (it
// sizes itself to its text, left-aligned, as a GTK label does). The countdown's characters are
// shaped once (ShapedDigits) and drawn as glyphs on the window's own cairo surface, so that a
// tick builds neither a layout nor a drawing context.
#pragma once

#include <atk/atk.h>
#include <cairo.h>
#include <wx/window.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class ShapedDigits;
class wxDC;

class PaintedLabel : public wxWindow {
public:
    PaintedLabel(wxWindow* parent, const wxString& text, const wxFont& font, const wxString& name);
    ~PaintedLabel() override;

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
    // Draws the text on cr, shaped where the font allows it, else through dc (when there is
    // one) or a layout of its own.
    void draw(cairo_t* cr, wxDC* dc) const;
    void draw_through(wxDC& dc) const;
    // The new text on the screen now: on X11 straight onto the window; elsewhere at the
    // compositor's next frame, where alone a window's pixels reach the screen.
    void draw_now();
    void on_paint(wxPaintEvent& event);
    // The font's shaped characters on cr's target, shaped at the first call after a new font;
    // nothing where the font does not allow it.
    const ShapedDigits* shaped(cairo_t* cr) const;
    // Keeps the accessible name what it shows: always current for whoever reads it, the change
    // told to listeners (what a screen reader hears of) at most once every kTellEvery while the
    // text keeps changing, and the one held back told once it rests (set again unchanged).
    void describe();
    void tell_name_changed(AtkObject* accessible);
    // Whether text is sure to take the room the shown one takes without measuring it: digits of
    // one width in one font stand in for each other, every other character stays where it is.
    bool fits_like_shown(const wxString& text) const;

    bool digits_of_one_width() const;

    wxString text_;
    std::string text_utf8_;
    wxString description_;
    // A screen reader takes a second and more to read a time: telling it each second's changes
    // costs a tick more than drawing it, for words no one can hear out.
    static constexpr std::chrono::seconds kTellEvery{5};
    std::chrono::steady_clock::time_point told_{};
    bool untold_ = false;                              // a change not told yet
    mutable std::optional<bool> digits_of_one_width_;  // in the font set last, once measured
    // In the font set last, once shaped; a null when the font does not allow it.
    mutable std::optional<std::unique_ptr<ShapedDigits>> shaped_;
};
