// Unicode helpers over UTF-8 std::string, answered from GLib's character tables (GTK loads GLib
// anyway). Where GLib's notion differs from the one the settings need, the difference is made up
// here and said below.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// What next_code_point gives for a sequence that is not UTF-8.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point that starts at s[i], moving i past it. A sequence that is not UTF-8 gives
// kInvalid and moves past its maximal subpart (the longest start of a well-formed sequence, one
// byte at least), so that each one becomes a single U+FFFD, as Unicode recommends.
char32_t next_code_point(std::string_view s, std::size_t& i);

// Unicode's White_Space property (U+3000 and U+00A0 included). GLib's g_unichar_isspace leaves
// out U+000B and U+0085, which are white space here too.
bool is_space(char32_t c);

// Removes leading and trailing white space.
std::string_view trim(std::string_view s);
std::string_view trim_end(std::string_view s);

// Number of leading white-space code points.
std::size_t indentation(std::string_view s);

// Each code point's simple lower-case mapping, the same in every locale (a Turkish locale does
// not turn I into dotless ı): keys compare the same wherever the program runs. GLib's
// g_unichar_tolower leaves the Roman numerals and circled capitals as they are; they are mapped
// here too.
std::string to_lower(std::string_view s);

// Number of code points; invalid sequences count one each.
std::size_t code_points(std::string_view s);

// Decodes UTF-8, replacing every invalid sequence with U+FFFD. Reports whether any was found.
std::string sanitize_utf8(std::string_view s, bool* had_invalid);

// Whether s is a non-empty run of decimal digits (general category Nd), whatever its value.
bool is_decimal_digits(std::string_view s);

// Decimal value of a non-empty run of Nd digits; nothing for anything else or overflow.
std::optional<long> decimal_value(std::string_view s);

}  // namespace text
