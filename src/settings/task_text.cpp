/*
 * Turns typed text into the one-line form a task is kept in and tests that form; task_fits counts
 * the code points as they stand, so it expects what normalize_task returned.
 */
#include "task_text.h"

#include "settings_form.h"
#include "unicode_text.h"

namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string normalize_task(std::string_view typed) {
    // Line breaks first, so that CRLF is one space as in the end message.
    const std::string one_line = normalize_end_message(typed);
    std::string kept;
    kept.reserve(one_line.size());
    for (std::size_t i = 0; i < one_line.size();) {
        const std::size_t start = i;
        const char32_t c = text::next_code_point(one_line, i);
        if (c != text::kInvalid && is_control(c)) {
            kept += ' ';
        } else {
            // Invalid bytes are copied unchanged, which leaves them for task_fits to refuse.
            kept.append(one_line, start, i - start);
        }
    }
    // A control character at an end has just become a space: ESC before "abc" gives " abc", then
    // "abc".
    return std::string(text::trim(kept));
}

bool task_fits(std::string_view normalized) {
    bool invalid = false;
    text::sanitize_utf8(normalized, &invalid);
    return !invalid && text::code_points(normalized) <= kTaskMostCodePoints;
}
