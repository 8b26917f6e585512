// The texts the user reads are written in Japanese, the catalogue's source language. Layers
// without a toolkit return them as written, marked with N_ so that the catalogue's extraction
// finds them; whoever shows them passes them through a Translator, which the interface gives the
// user's language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a source text for the catalogue; it stays the source text. The toolkit's headers define
// the same marker.
#ifndef N_
#define N_(s) (s)
#endif

class Translator {
public:
    virtual ~Translator() = default;
    // The text in the user's language; the source itself where there is no translation.
    virtual std::string text(const char* source) const { return source; }
    // For a text that shows the number n: the form that suits n.
    virtual std::string plural(const char* one, const char* other, unsigned long n) const {
        return n == 1 ? one : other;
    }
};

// The source texts as they are: Japanese.
inline const Translator& source_texts() {
    static const Translator untranslated;
    return untranslated;
}

// The pattern with each "%s" replaced by the next value, in order; a "%s" beyond the values stays.
// Unlike printf, a pattern that came from a catalogue can never read what is not there.
inline std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            value != values.end()) {
            text += *value++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
