/*
 * Both directions are a single left-to-right pass; decoding takes "%%" or a known "%(key)s" as a
 * unit and copies the rest, so no input counts as malformed.
 */
#include "percent_codec.h"

#include "unicode_text.h"

std::string decode_percent(std::string_view stored, const KeyLookup& lookup) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '%') {
            out += stored[i];
            continue;
        }
        if (i + 1 < stored.size() && stored[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (i + 1 < stored.size() && stored[i + 1] == '(') {
            const std::size_t close = stored.find(')', i + 2);
            if (close != std::string_view::npos && close + 1 < stored.size() &&
                stored[close + 1] == 's') {
                const std::string key = text::to_lower(stored.substr(i + 2, close - i - 2));
                if (auto value = lookup(key)) {
                    out += *value;
                    // Lands on the 's', which the loop's ++i steps over. The value went out as it
                    // is: a "%%" inside it is not decoded again.
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown key or a missing ")s" ends here too: just the '%' is written, and what
        // follows goes through the loop as usual.
        out += '%';
    }
    return out;
}

std::string encode_percent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        out += ch;
        if (ch == '%') out += '%';
    }
    return out;
}
