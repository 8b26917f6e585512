/*
 * Turns a row of typed times into ranges of minutes after midnight, and such ranges back into
 * text. Parsing first folds the input to plain ASCII, then cuts it into one word per range, then
 * reads each word's two ends and checks them against each other and the range before. The first
 * bad word ends the parse with an error. Text written from parsed ranges reads back as the same
 * ranges.
 */
#include "day_ranges.h"

#include <cstdio>

#include "unicode_text.h"

namespace {

// The text in ASCII: digits of any script as 0-9, the separators as ':', '-', '+' and spaces;
// anything else as '?', which no time takes.
std::string as_ascii(std::string_view text) {
    // Each code point gives exactly one character, so the length checks made later on the result
    // count characters, not UTF-8 bytes.
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = text::next_code_point(text, i);
        if (text::is_space(c) || c == ',' || c == U'、') {
            ascii += ' ';
        } else if (c < 0x80 && c != '~') {
            ascii += static_cast<char>(c);
        } else if (c == U'：') {
            ascii += ':';
        } else if (c == '~' || c == U'－' || c == U'‐' || c == U'–' || c == U'—' || c == U'〜' ||
                   c == U'～') {
            ascii += '-';
        } else if (c == U'＋') {
            // Digits outside ASCII are looked up one code point at a time, so the value fits a
            // single character.
            ascii += '+';
        } else if (const auto digit = text::decimal_value(text.substr(start, i - start))) {
            ascii += static_cast<char>('0' + *digit);
        } else {
            ascii += '?';
        }
    }
    return ascii;
}

// Spaces beside a dash or before a plus belong to the range: "09:00 - 12:00" is one.
std::vector<std::string> range_words(const std::string& ascii) {
    // The first pass drops spaces that touch a join: "22:00 - 02:00 +1" becomes "22:00-02:00+1".
    // Spaces that remain separate ranges.
    std::string joined;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (ascii[i] == ' ') {
            const std::size_t next = ascii.find_first_not_of(' ', i);
            const bool before_join =
                next != std::string::npos && (ascii[next] == '-' || ascii[next] == '+');
            const bool after_join = !joined.empty() && joined.back() == '-';
            if (before_join || after_join) continue;
        }
        joined += ascii[i];
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = joined.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = joined.find(' ', at);
        words.push_back(joined.substr(at, end - at));
        at = end;
    }
    return words;
}

// Keeps signs, letters and empty text away from std::stoi, which would accept "+9" and throw on
// "".
bool digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<int> parse_time_of_day(std::string_view text, bool allow_midnight_end) {
    const std::string ascii = as_ascii(text::trim(text));
    // One or two hour digits but exactly two for minutes: "9:00" has its colon at 1 and size 4,
    // while "9:5" is refused.
    const std::size_t colon = ascii.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || ascii.size() != colon + 3)
        return std::nullopt;
    const std::string_view hours = std::string_view(ascii).substr(0, colon);
    const std::string_view minutes = std::string_view(ascii).substr(colon + 1);
    if (!digits(hours) || !digits(minutes)) return std::nullopt;
    const int h = std::stoi(std::string(hours));
    const int m = std::stoi(std::string(minutes));
    if (m > 59) return std::nullopt;
    if (h == 24 && m == 0 && allow_midnight_end) return kMinutesPerDay;
    if (h > 23) return std::nullopt;
    return h * 60 + m;
}

std::string time_of_day_text(int minutes) {
    char text[8];
    // The remainder keeps hours to two digits, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 100, minutes % 60);
    return text;
}

std::string day_ranges_text(const std::vector<DayRange>& ranges) {
    std::string text;
    for (const DayRange& range : ranges) {
        if (!text.empty()) text += ' ';
        text += time_of_day_text(range.start) + "-";
        // An end of exactly 1440 stays "24:00"; 1560 becomes 120, written "02:00+1".
        text += range.end > kMinutesPerDay ? time_of_day_text(range.end - kMinutesPerDay) + "+1"
                                           : time_of_day_text(range.end);
    }
    return text;
}

ParsedDayRanges parse_day_ranges(std::string_view text) {
    ParsedDayRanges parsed;
    const auto fail = [&parsed](DayRangesError::Kind kind, const std::string& word) {
        // Ranges already read are dropped, so an error never comes with part of a day.
        parsed.ranges.clear();
        parsed.error = DayRangesError{kind, word};
        return parsed;
    };
    for (const std::string& word : range_words(as_ascii(text))) {
        const std::size_t dash = word.find('-');
        if (dash == std::string::npos) return fail(DayRangesError::Kind::Unreadable, word);
        std::string end_text = word.substr(dash + 1);
        const bool next_day =
            end_text.size() > 2 && end_text.compare(end_text.size() - 2, 2, "+1") == 0;
        if (next_day) end_text.resize(end_text.size() - 2);
        const auto start = parse_time_of_day(word.substr(0, dash));
        // "24:00" may end a range only without "+1".
        auto end = parse_time_of_day(end_text, !next_day);
        if (!start || !end) return fail(DayRangesError::Kind::Unreadable, word);
        if (next_day) {
            *end += kMinutesPerDay;
            // "22:00-02:00+1" gives 1320 and 120 + 1440 = 1560, within the limit of 2760; exactly
            // 24 hours still passes.
            if (*end > *start + kMinutesPerDay)
                return fail(DayRangesError::Kind::LongerThanADay, word);
        } else if (*end <= *start) {
            return fail(DayRangesError::Kind::EndsBeforeStart, word);
        }
        // Ranges may touch. Checking only the last one is enough, as they are kept in order;
        // nothing can follow a range past midnight.
        if (!parsed.ranges.empty() && *start < parsed.ranges.back().end)
            return fail(DayRangesError::Kind::Overlaps, word);
        parsed.ranges.push_back({*start, *end});
    }
    return parsed;
}
