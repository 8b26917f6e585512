// The settings' Unicode answers come from GLib's tables. Checked here against ICU, the reference
// the program used before, over every code point: white space, decimal digits and their values,
// lower case; and the decoding of every short byte sequence that is not UTF-8.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unicode_text.h"

namespace {

std::string utf8(UChar32 c) {
    std::string out(4, '\0');
    int32_t length = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(out.data()), length, c);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// ICU's own decoding with one U+FFFD per ill-formed sequence.
std::string icu_sanitized(const std::string& bytes) {
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(p, i, length, c);
        out += c < 0 ? std::string("\xEF\xBF\xBD") : utf8(c);
    }
    return out;
}

TEST(UnicodeTables, EveryCodePointAnswersAsInIcu) {
    int differences = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (U_IS_SURROGATE(c)) continue;
        const std::string text = utf8(c);
        const bool icu_space = u_isUWhiteSpace(c);
        const bool icu_digit = u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
        const bool same = text::is_space(static_cast<char32_t>(c)) == icu_space &&
                          text::trim(text).empty() == icu_space &&
                          text::is_decimal_digits(text) == icu_digit &&
                          (!icu_digit || text::decimal_value(text) == u_charDigitValue(c)) &&
                          text::to_lower(text) == utf8(u_tolower(c));
        if (!same && ++differences <= 10) ADD_FAILURE() << "U+" << std::hex << c;
    }
    EXPECT_EQ(differences, 0);
}

TEST(UnicodeTables, EveryShortIllFormedSequenceDecodesAsInIcu) {
    // Every one- and two-byte sequence, and three bytes after each possible lead and second
    // byte with the third at the edges of the trailing range and beyond it.
    std::vector<std::string> cases;
    for (int a = 0; a < 256; ++a) {
        cases.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            cases.push_back(two);
            if (a < 0xC0) continue;
            for (const int c : {0x41, 0x7F, 0x80, 0xBF, 0xC0}) {
                cases.push_back(two + static_cast<char>(c));
                cases.push_back(two + static_cast<char>(c) + '\x80');
            }
        }
    }
    int differences = 0;
    for (const std::string& bytes : cases) {
        bool invalid = false;
        const std::string ours = text::sanitize_utf8(bytes, &invalid);
        const std::string icu = icu_sanitized(bytes);
        const bool same = ours == icu &&
                          invalid == (icu.find("\xEF\xBF\xBD") != std::string::npos &&
                                      bytes.find("\xEF\xBF\xBD") == std::string::npos) &&
                          text::code_points(bytes) == text::code_points(icu);
        if (!same && ++differences <= 10) {
            std::string hex;
            for (const unsigned char byte : bytes) hex += std::to_string(byte) + " ";
            ADD_FAILURE() << hex;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
