/*
 * Walks UTF-8 text one code point at a time and answers questions about it from GLib's tables.
 * Every walk goes through next_code_point, which moves at least one byte on whatever it meets, so
 * the loops end on malformed input too. Invalid sequences come back as kInvalid, which has to be
 * told apart before GLib is asked about a character. The trim functions return views into the
 * caller's text, which must outlive them.
 */
#include "unicode_text.h"

#include <glib.h>

#include <limits>

namespace text {
namespace {

bool in(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The bytes a lead byte needs after it, and the range the first of them must lie in (Unicode's
// table of well-formed UTF-8 byte sequences); 0 for a byte that cannot lead.
struct Lead {
    int trailing;
    unsigned char low, high;
};

// Continuation bytes, C0, C1 and F5 to FF reach the last line and cannot lead. The raised lower
// limits after E0 and F0 refuse overlong forms, such as E0 80 80.
Lead lead_of(unsigned char b) {
    if (in(b, 0xC2, 0xDF)) return {1, 0x80, 0xBF};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    if (in(b, 0xE1, 0xEC) || in(b, 0xEE, 0xEF)) return {2, 0x80, 0xBF};
    if (b == 0xED) return {2, 0x80, 0x9F};  // no surrogates
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (in(b, 0xF1, 0xF3)) return {3, 0x80, 0xBF};
    if (b == 0xF4) return {3, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

// GLib maps only letters of the upper-case categories; Unicode's simple lower-case mapping also
// takes the Roman numerals Ⅰ..Ⅿ and the circled letters Ⓐ..Ⓩ (Other_Uppercase) to their small
// forms.
char32_t lower_case(char32_t c) {
    if (c >= 0x2160 && c <= 0x216F) return c + 0x10;
    if (c >= 0x24B6 && c <= 0x24CF) return c + 0x1A;
    return g_unichar_tolower(c);
}

void append_utf8(std::string& out, char32_t c) {
    // GLib writes at most six bytes and no terminator, so the returned length decides how much is
    // appended.
    char bytes[6];
    out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    // The first byte is read without a bounds test: i must be less than s.size().
    const unsigned char first = byte(i++);
    if (first < 0x80) return first;
    const Lead lead = lead_of(first);
    if (lead.trailing == 0) return kInvalid;
    // The shift leaves the lead byte's payload bits: five, four or three for one, two or three
    // trailing bytes. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29 is E9 (é).
    char32_t c = first & (0x3F >> lead.trailing);
    for (int n = 0; n < lead.trailing; ++n) {
        const unsigned char low = n == 0 ? lead.low : 0x80;
        const unsigned char high = n == 0 ? lead.high : 0xBF;
        // The byte that does not fit is not consumed, so the next call starts on it: E2 41 gives
        // kInvalid and then "A".
        if (i >= s.size() || !in(byte(i), low, high)) return kInvalid;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

bool is_space(char32_t c) {
    return c != kInvalid && (g_unichar_isspace(c) || c == 0x000B || c == 0x0085);
}

std::string_view trim_end(std::string_view s) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        // UTF-8 is read forwards, so the end moves only past code points that are not white space;
        // text of nothing else gives an empty view. Invalid bytes count as content and stay.
        if (!is_space(next_code_point(s, i))) end = i;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // A copy is advanced so that i still stands before the first code point to keep.
        std::size_t after = i;
        if (!is_space(next_code_point(s, after))) break;
        i = after;
    }
    return trim_end(s.substr(i));
}

std::size_t indentation(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        // Leaving here skips ++count, so the code point that ends the run is not counted.
        if (!is_space(next_code_point(s, i))) break;
    }
    return count;
}

std::string to_lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t c = next_code_point(s, i);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (c == kInvalid) {
            out.append(s.substr(start, i - start));  // left as it was
        } else {
            // The mapped form may take fewer bytes than the original (the Kelvin sign's three
            // become the one of "k"), so the result is built anew.
            append_utf8(out, lower_case(c));
        }
    }
    return out;
}

std::size_t code_points(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) next_code_point(s, i);
    return count;
}

std::string sanitize_utf8(std::string_view s, bool* had_invalid) {
    std::string out;
    out.reserve(s.size());
    bool invalid = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        if (next_code_point(s, i) == kInvalid) {
            invalid = true;
            out += "\xEF\xBF\xBD";
        } else {
            out.append(s.substr(start, i - start));
        }
    }
    if (had_invalid != nullptr) *had_invalid = invalid;
    return out;
}

namespace {

// The digit's value, or nothing for a code point outside general category Nd.
std::optional<int> digit_value(char32_t c) {
    if (c == kInvalid || g_unichar_type(c) != G_UNICODE_DECIMAL_NUMBER) return std::nullopt;
    return g_unichar_digit_value(c);
}

}  // namespace

bool is_decimal_digits(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size();) {
        if (!digit_value(next_code_point(s, i))) return false;
    }
    return true;
}

std::optional<long> decimal_value(std::string_view s) {
    if (s.empty()) return std::nullopt;
    long value = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto digit = digit_value(next_code_point(s, i));
        if (!digit) return std::nullopt;
        // Tested before multiplying, since signed overflow is undefined. With a 32-bit long,
        // 214748364 followed by 7 passes, but followed by 8 it exceeds the limit of 214748363.
        if (value > (std::numeric_limits<long>::max() - *digit) / 10) return std::nullopt;
        value = value * 10 + *digit;
    }
    return value;
}

}  // namespace text
