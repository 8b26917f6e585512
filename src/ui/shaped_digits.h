// The characters a countdown shows (the digits and the colon), shaped once in one font from one
// layout and drawn as those glyphs afterwards: a tick then neither lays out, itemises nor shapes
// its text, and the pixels are those a layout of the same text gives.
//
// The shortcut holds only where a layout would place each glyph as it stands alone: one font
// for every character, one glyph each, and no pair moved by kerning. Every ordered pair is laid
// out once to see it; a font where any differs is not shaped, and its text is laid out as usual.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <memory>
#include <string_view>

class ShapedDigits {
public:
    // What the glyphs are shaped for: the font on the cairo target it draws on (its font
    // options and resolution), in the font's own description. Nothing when the font has no
    // glyph of its own for one of the characters, or places any pair otherwise than alone.
    static std::unique_ptr<ShapedDigits> shape(cairo_t* cr, const PangoFontDescription* font);
    ~ShapedDigits();
    ShapedDigits(const ShapedDigits&) = delete;
    ShapedDigits& operator=(const ShapedDigits&) = delete;

    // Whether every character of text (UTF-8) is one of those shaped.
    bool covers(std::string_view text) const;
    // Whether the ten digits take one width, so that one stands in for another unmeasured.
    bool digits_of_one_width() const { return digits_of_one_width_; }
    // Draws text (covered) with its top left at the current point's origin (0, 0) of cr, in
    // cr's current source, as a layout of it would be drawn there.
    void draw(cairo_t* cr, std::string_view text) const;

private:
    static constexpr std::string_view kCharacters = "0123456789:";

    ShapedDigits() = default;
    static int index_of(char c);

    PangoFont* font_ = nullptr;  // owned
    // The text drawn last, as glyphs: kept for the next, which has as many.
    PangoGlyphString* line_ = nullptr;
    std::array<PangoGlyphInfo, kCharacters.size()> glyphs_{};
    int baseline_ = 0;  // Pango units from the top of the line
    bool digits_of_one_width_ = false;
};
