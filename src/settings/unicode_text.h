// Unicode helpers over UTF-8 std::string, backed by ICU.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Removes leading and trailing Unicode white space (U+3000 and U+00A0 included).
std::string_view trim(std::string_view s);
std::string_view trim_end(std::string_view s);

// Number of leading white-space code points.
std::size_t indentation(std::string_view s);

std::string to_lower(std::string_view s);

// Number of code points; invalid sequences count one each.
std::size_t code_points(std::string_view s);

// Decodes UTF-8, replacing every invalid sequence with U+FFFD. Reports whether any was found.
std::string sanitize_utf8(std::string_view s, bool* had_invalid);

// Whether s is a non-empty run of Unicode Nd digits, whatever its value.
bool is_decimal_digits(std::string_view s);

// Decimal value of a non-empty run of Unicode Nd digits; nothing for anything else or overflow.
std::optional<long> decimal_value(std::string_view s);

}  // namespace text
