// A compiled message catalogue (gettext's .mo file) checked before the toolkit reads it. A copy
// cut short (an interrupted install, a full disk) holds offsets that point beyond its end, which
// the toolkit's parser does not survive; a catalogue made elsewhere may translate a text with
// other format directives than its source's, which would read arguments that were never passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CheckedCatalogue {
    std::string file;  // a whole catalogue holding only the translations that can be used
    int dropped = 0;   // translations left out: their directives are not their source's
};

// Nothing when the bytes are no catalogue, or a damaged one: a header or a table that does not
// fit, a string that reaches beyond the end or is not terminated.
std::optional<CheckedCatalogue> check_catalogue(std::string_view file);

// A text's printf directives in order, each without its flags and width ("%s", "%ld", "%1$s");
// "%%" is none. What follows a "%" that begins no directive counts as one of its own.
std::vector<std::string> format_directives(std::string_view text);
