#include "shaped_digits.h"

#include <pango/pangocairo.h>

#include <string>

namespace {

// Every character alone, in order, then every ordered pair of them: one layout shows each glyph
// where it stands alone and wherever a neighbour could have moved it.
std::string characters_and_their_pairs(std::string_view characters) {
    std::string text(characters);
    for (const char a : characters) {
        for (const char b : characters) {
            text += a;
            text += b;
        }
    }
    return text;
}

bool same_place(const PangoGlyphInfo& a, const PangoGlyphInfo& b) {
    return a.glyph == b.glyph && a.geometry.width == b.geometry.width &&
           a.geometry.x_offset == b.geometry.x_offset && a.geometry.y_offset == b.geometry.y_offset;
}

struct LayoutOwner {
    PangoLayout* layout;
    ~LayoutOwner() { g_object_unref(layout); }
};

}  // namespace

std::unique_ptr<ShapedDigits> ShapedDigits::shape(cairo_t* cr, const PangoFontDescription* font) {
    // Laid out exactly as the toolkit lays out a text it draws on this target.
    const LayoutOwner owner{pango_cairo_create_layout(cr)};
    PangoLayout* layout = owner.layout;
    pango_layout_set_font_description(layout, font);
    const std::string text = characters_and_their_pairs(kCharacters);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (pango_layout_get_line_count(layout) != 1) return nullptr;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    // One run: every character in one font, none taken from a fallback.
    if (line->runs == nullptr || line->runs->next != nullptr) return nullptr;
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    const PangoGlyphString* glyphs = run->glyphs;
    if (glyphs->num_glyphs != static_cast<int>(text.size())) return nullptr;

    std::unique_ptr<ShapedDigits> shaped(new ShapedDigits);
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        // One glyph for each character, in order, and a glyph the font has.
        if (glyphs->log_clusters[i] != i) return nullptr;
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || glyph.glyph == PANGO_GLYPH_EMPTY)
            return nullptr;
        const auto n = static_cast<std::size_t>(i);
        if (n < kCharacters.size()) {
            shaped->glyphs_[n] = glyph;
        } else if (!same_place(glyph,
                               shaped->glyphs_[static_cast<std::size_t>(index_of(text[n]))])) {
            return nullptr;
        }
    }
    shaped->baseline_ = pango_layout_get_baseline(layout);
    // The point the glyphs are drawn from passes through cairo's fixed point (1/256 pixel):
    // a baseline finer than that would land elsewhere than the layout's.
    if (shaped->baseline_ % (PANGO_SCALE / 256) != 0) return nullptr;
    shaped->digits_of_one_width_ = true;
    for (std::size_t d = 1; d < 10; ++d) {
        if (shaped->glyphs_[d].geometry.width != shaped->glyphs_[0].geometry.width)
            shaped->digits_of_one_width_ = false;
    }
    shaped->font_ = PANGO_FONT(g_object_ref(run->item->analysis.font));
    shaped->line_ = pango_glyph_string_new();
    return shaped;
}

ShapedDigits::~ShapedDigits() {
    if (line_ != nullptr) pango_glyph_string_free(line_);
    if (font_ != nullptr) g_object_unref(font_);
}

int ShapedDigits::index_of(char c) {
    const std::size_t at = kCharacters.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool ShapedDigits::covers(std::string_view text) const {
    for (const char c : text) {
        if (index_of(c) < 0) return false;
    }
    return true;
}

void ShapedDigits::draw(cairo_t* cr, std::string_view text) const {
    pango_glyph_string_set_size(line_, static_cast<int>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        line_->glyphs[i] = glyphs_[static_cast<std::size_t>(index_of(text[i]))];
        line_->log_clusters[i] = static_cast<int>(i);
    }
    cairo_move_to(cr, 0, static_cast<double>(baseline_) / PANGO_SCALE);
    pango_cairo_show_glyph_string(cr, font_, line_);
}
