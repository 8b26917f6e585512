// Times of day as config.ini writes them: "09:00", and a day's working hours as ranges of them,
// "09:00-12:00 13:00-18:00". A range past midnight says so: "22:00-02:00+1" ends the next day.
// Digits of any script, a full-width colon or dash and an ideographic space are taken as their
// ASCII forms, as a Japanese input method types them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMinutesPerDay = 24 * 60;

// Minutes after the day's midnight: start in [0, 1440), end after start and at most 2880 (a
// range past midnight ends in the next day's minutes).
struct DayRange {
    int start = 0;
    int end = 0;
    bool operator==(const DayRange& other) const {
        return start == other.start && end == other.end;
    }
};

// Why a day's text is not ranges, and the range it is about, as it was typed.
struct DayRangesError {
    enum class Kind {
        Unreadable,       // not HH:MM-HH:MM
        EndsBeforeStart,  // an end at or before its start, without +1
        LongerThanADay,   // a range past midnight that ends after its start's time
        Overlaps,         // starts before the range before it ends: not in order, or overlapping
    };
    Kind kind = Kind::Unreadable;
    std::string range;
};

struct ParsedDayRanges {
    std::vector<DayRange> ranges;  // in order, none overlapping; empty for an empty text
    std::optional<DayRangesError> error;
};

ParsedDayRanges parse_day_ranges(std::string_view text);

// "9:00" and "09:00" are 540; "24:00" only where allow_midnight_end says (the end of a range).
std::optional<int> parse_time_of_day(std::string_view text, bool allow_midnight_end = false);
// 540 is "09:00"; 1440 "24:00".
std::string time_of_day_text(int minutes);
// The ranges as a row writes them: "09:00-12:00 22:00-02:00+1".
std::string day_ranges_text(const std::vector<DayRange>& ranges);

// The working hours of a week, Monday first: each day's ranges, or nothing for a row that cannot
// be read (which keeps nothing from happening that day).
using WeekRanges = std::array<std::optional<std::vector<DayRange>>, 7>;
