#include "shaped_digits.h"

#include <pango/pangocairo.h>

#include <string>

namespace {

// Every ordered pair of the characters once, each character where it first appears (a de Bruijn
// sequence, its last pair closed by the first character again): one layout shows each glyph
// wherever a neighbour on either side could have moved it.
std::string every_pair_once(std::string_view characters) {
    std::string text;
    // The Lyndon words of one and two characters in order.
    for (std::size_t a = 0; a < characters.size(); ++a) {
        text += characters[a];
        for (std::size_t b = a + 1; b < characters.size(); ++b) {
            text += characters[a];
            text += characters[b];
        }
    }
    return text + characters[0];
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
    const std::string text = every_pair_once(kCharacters);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (pango_layout_get_line_count(layout) != 1) return nullptr;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    // One run: every character in one font, none taken from a fallback.
    if (line->runs == nullptr || line->runs->next != nullptr) return nullptr;
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    const PangoGlyphString* glyphs = run->glyphs;
    if (glyphs->num_glyphs != static_cast<int>(text.size())) return nullptr;

    std::unique_ptr<ShapedDigits> shaped(new ShapedDigits);
    std::array<bool, kCharacters.size()> seen{};
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        // One glyph for each character, in order, and a glyph the font has.
        if (glyphs->log_clusters[i] != i) return nullptr;
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || glyph.glyph == PANGO_GLYPH_EMPTY)
            return nullptr;
        const auto c = static_cast<std::size_t>(index_of(text[static_cast<std::size_t>(i)]));
        if (!seen[c]) {
            seen[c] = true;
            shaped->glyphs_[c] = glyph;
        } else if (!same_place(glyph, shaped->glyphs_[c])) {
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
