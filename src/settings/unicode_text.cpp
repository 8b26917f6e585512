#include "unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <limits>

namespace text {
namespace {

// Walks code points; an invalid sequence yields a negative value and still advances.
UChar32 next(std::string_view s, std::size_t& i) {
    UChar32 c;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    auto pos = static_cast<int32_t>(i);
    U8_NEXT(p, pos, length, c);
    i = static_cast<std::size_t>(pos);
    return c;
}

bool is_space(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

}  // namespace

std::string_view trim_end(std::string_view s) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const UChar32 c = next(s, i);
        if (!is_space(c)) end = i;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t after = i;
        if (!is_space(next(s, after))) break;
        i = after;
    }
    return trim_end(s.substr(i));
}

std::size_t indentation(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        if (!is_space(next(s, i))) break;
    }
    return count;
}

std::string to_lower(std::string_view s) {
    bool ascii = true;
    for (char ch : s) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    std::string out;
    if (ascii) {
        out.assign(s);
        for (char& ch : out) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    u.toLower(icu::Locale::getRoot());
    u.toUTF8String(out);
    return out;
}

std::size_t code_points(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) next(s, i);
    return count;
}

std::string sanitize_utf8(std::string_view s, bool* had_invalid) {
    std::string out;
    out.reserve(s.size());
    bool invalid = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        if (next(s, i) < 0) {
            invalid = true;
            out += "\xEF\xBF\xBD";
        } else {
            out.append(s.substr(start, i - start));
        }
    }
    if (had_invalid != nullptr) *had_invalid = invalid;
    return out;
}

bool is_decimal_digits(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size();) {
        const UChar32 c = next(s, i);
        if (c < 0 || u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return false;
    }
    return true;
}

std::optional<long> decimal_value(std::string_view s) {
    if (s.empty()) return std::nullopt;
    long value = 0;
    for (std::size_t i = 0; i < s.size();) {
        const UChar32 c = next(s, i);
        if (c < 0 || u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return std::nullopt;
        const int digit = u_charDigitValue(c);
        if (value > (std::numeric_limits<long>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace text
