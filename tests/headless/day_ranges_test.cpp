// A day's working hours as config.ini writes them: ranges read in order, a range past midnight
// only as written so, and what is wrong with the rest said by its kind and the range it is about.
#include "day_ranges.h"

#include <gtest/gtest.h>

namespace {

using Kind = DayRangesError::Kind;

TEST(DayRanges, ReadsWhatIsWritten) {
    const struct {
        const char* text;
        std::vector<DayRange> ranges;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"09:00-12:00", {{540, 720}}},
        {"09:00-12:00 13:00-18:00", {{540, 720}, {780, 1080}}},
        {"9:00-12:00", {{540, 720}}},
        {"09:00 - 12:00", {{540, 720}}},
        {"00:00-24:00", {{0, 1440}}},
        {"08:00-12:00 12:00-17:00", {{480, 720}, {720, 1020}}},  // touching is no overlap
        {"22:00-02:00+1", {{1320, 1560}}},
        {"22:00 - 02:00 +1", {{1320, 1560}}},
        {"09:00-09:00+1", {{540, 1980}}},  // a whole day, as written
        {"00:00-00:00+1", {{0, 1440}}},
        // As a Japanese input method types them.
        {"０９：００－１２：００\u3000１３：００～１８：００", {{540, 720}, {780, 1080}}},
        {"09:00〜12:00、13:00-18:00", {{540, 720}, {780, 1080}}},
        {"06:00-05:00＋１", {{360, 1740}}},
    };
    for (const auto& c : cases) {
        const ParsedDayRanges parsed = parse_day_ranges(c.text);
        EXPECT_FALSE(parsed.error) << c.text;
        EXPECT_EQ(parsed.ranges, c.ranges) << c.text;
    }
}

TEST(DayRanges, SaysWhatIsWrongAndWhere) {
    const struct {
        const char* text;
        Kind kind;
        const char* range;
    } cases[] = {
        {"9-12", Kind::Unreadable, "9-12"},
        {"09:00", Kind::Unreadable, "09:00"},
        {"09:00-12:00 lunch", Kind::Unreadable, "lunch"},
        {"09:60-12:00", Kind::Unreadable, "09:60-12:00"},
        {"24:00-24:00+1", Kind::Unreadable, "24:00-24:00+1"},  // a start of 24:00 is no time
        {"22:00-24:00+1", Kind::Unreadable, "22:00-24:00+1"},  // nor an end of 24:00 tomorrow
        {"09:00-12:00+2", Kind::Unreadable, "09:00-12:00+2"},
        {"09:00-12:00-13:00", Kind::Unreadable, "09:00-12:00-13:00"},
        {"09:00-１２:００x", Kind::Unreadable, "09:00-12:00x"},
        {"18:00-09:00", Kind::EndsBeforeStart, "18:00-09:00"},
        {"09:00-09:00", Kind::EndsBeforeStart, "09:00-09:00"},
        {"22:00-02:00", Kind::EndsBeforeStart, "22:00-02:00"},
        {"09:00-10:00+1", Kind::LongerThanADay, "09:00-10:00+1"},
        {"13:00-18:00 09:00-12:00", Kind::Overlaps, "09:00-12:00"},
        {"09:00-12:00 11:00-13:00", Kind::Overlaps, "11:00-13:00"},
        {"22:00-02:00+1 23:00-23:30", Kind::Overlaps, "23:00-23:30"},
    };
    for (const auto& c : cases) {
        const ParsedDayRanges parsed = parse_day_ranges(c.text);
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(parsed.error->kind, c.kind) << c.text;
        EXPECT_EQ(parsed.error->range, c.range) << c.text;
        EXPECT_TRUE(parsed.ranges.empty()) << c.text;
    }
}

TEST(DayRanges, TimesOfDayAndBack) {
    EXPECT_EQ(parse_time_of_day("07:05"), 425);
    EXPECT_EQ(parse_time_of_day(" 7:05 "), 425);
    EXPECT_EQ(parse_time_of_day("23:59"), 1439);
    EXPECT_EQ(parse_time_of_day("24:00"), std::nullopt);
    EXPECT_EQ(parse_time_of_day("24:00", true), 1440);
    for (const char* wrong : {"", "7", "7:5", "07:5", "007:05", "07:60", "-1:00", "07.05", "a:bc"})
        EXPECT_EQ(parse_time_of_day(wrong), std::nullopt) << wrong;
    EXPECT_EQ(time_of_day_text(425), "07:05");
    EXPECT_EQ(time_of_day_text(0), "00:00");
    EXPECT_EQ(day_ranges_text({{540, 720}, {1320, 1560}}), "09:00-12:00 22:00-02:00+1");
    EXPECT_EQ(day_ranges_text({{0, 1440}}), "00:00-24:00");
    // Written back, every range reads as it was.
    const std::vector<DayRange> ranges = {{0, 90}, {600, 1440}};
    EXPECT_EQ(parse_day_ranges(day_ranges_text(ranges)).ranges, ranges);
}

}  // namespace
