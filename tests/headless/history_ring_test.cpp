// The log's entries read back as runs: exactly the form the timer writes, the preset told by
// the minutes when only one preset has them, times read in the local zone.
#include <gtest/gtest.h>

#include "fixed_zone.h"
#include "ring_entry.h"

namespace {

std::int64_t local(int y, int mo, int d, int h, int mi, int s = 0) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s;
}

TEST(RingEntry, ReadsWhatTheTimerWritesAndNothingElse) {
    const auto good = parse_ring_entry("25分,2026/12/15 09:00:00,2026/12/15 09:25:01");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->minutes, 25);
    EXPECT_EQ(good->start_local, local(2026, 12, 15, 9, 0, 0));
    EXPECT_EQ(good->end_local, local(2026, 12, 15, 9, 25, 1));
    EXPECT_EQ(parse_ring_entry("0分,2026/12/15 09:00:00,2026/12/15 09:00:00")->minutes, 0);
    EXPECT_EQ(parse_ring_entry("100000分,2024/02/29 23:59:59,2024/03/01 00:00:00")->minutes,
              100000);

    const char* refused[] = {
        "",
        "25,2026/12/15 09:00:00,2026/12/15 09:25:01",      // no 分
        "分,2026/12/15 09:00:00,2026/12/15 09:25:01",      // no minutes
        "05分,2026/12/15 09:00:00,2026/12/15 09:25:01",    // a leading zero
        "２５分,2026/12/15 09:00:00,2026/12/15 09:25:01",  // full-width digits
        "-5分,2026/12/15 09:00:00,2026/12/15 09:25:01",
        "100001分,2026/12/15 09:00:00,2026/12/15 09:25:01",  // beyond any run
        "25分, 2026/12/15 09:00:00,2026/12/15 09:25:01",     // a space
        "25分,2026/12/15 09:00:00,2026/12/15 09:25:01,",     // a fourth field
        "25分,2026/12/15 09:00:00",                          // no end
        "25分,2026-12-15 09:00:00,2026/12/15 09:25:01",      // another date form
        "25分,2026/12/15 9:00:00,2026/12/15 09:25:01",       // not zero-padded
        "25分,2026/02/29 09:00:00,2026/02/29 09:25:01",      // no such day
        "25分,2026/13/01 09:00:00,2026/13/01 09:25:01",
        "25分,2026/12/15 24:00:00,2026/12/16 00:25:01",
        "25分,2026/12/15 09:60:00,2026/12/15 09:25:01",
        "25分,2026/12/15 09:00:60,2026/12/15 09:25:01",  // no leap seconds on this clock
        "時間,開始時間,終了時間",                        // the listing's header
    };
    for (const char* text : refused) EXPECT_FALSE(parse_ring_entry(text)) << text;
}

TEST(RingEntry, PresetOnlyWhenExactlyOnePresetHasTheMinutes) {
    struct Case {
        PresetMinutes presets;
        long minutes;
        std::optional<Preset> expected;
    };
    const Case cases[] = {
        {{25, 5, 15}, 25, Preset::Work},
        {{25, 5, 15}, 5, Preset::ShortBreak},
        {{25, 5, 15}, 15, Preset::LongBreak},
        {{25, 5, 15}, 30, std::nullopt},  // changed since, or a hand edit
        {{15, 5, 15}, 15, std::nullopt},  // work or long break: cannot tell
        {{15, 5, 15}, 5, Preset::ShortBreak},
        {{std::nullopt, 5, 15}, 25, std::nullopt},  // a preset that does not read
        {{5, 5, 5}, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preset_for_minutes(c.minutes, c.presets), c.expected) << c.minutes;
}

TEST(RingEntry, TimesReadInTheLocalZoneShowTheEntrysOwnText) {
    const FixedZone fixed(kNewYork);
    const LocalZone zone;
    const PresetMinutes presets = {25, 5, 15};
    struct Case {
        const char* text;
        std::int64_t start_utc;
        int span_minutes;
    };
    const std::int64_t nov_1 = Date::from_ymd(2026, 11, 1).local_midnight();
    const std::int64_t mar_8 = Date::from_ymd(2026, 3, 8).local_midnight();
    const Case cases[] = {
        {"25分,2026/12/15 09:00:00,2026/12/15 09:25:00",
         Date::from_ymd(2026, 12, 15).local_midnight() + 14 * 3600, 25},
        // In the repeated hour: the earlier reading for the start, the end after it.
        {"25分,2026/11/01 01:50:00,2026/11/01 01:15:00", nov_1 + 5 * 3600 + 50 * 60, 25},
        {"25分,2026/11/01 01:10:00,2026/11/01 01:35:00", nov_1 + 5 * 3600 + 10 * 60, 25},
        // Across the spring change, and in the hour it skips (as if not moved yet).
        {"25分,2026/03/08 01:50:00,2026/03/08 03:15:00", mar_8 + 6 * 3600 + 50 * 60, 25},
        {"25分,2026/03/08 02:30:00,2026/03/08 03:55:00", mar_8 + 7 * 3600 + 30 * 60, 25},
    };
    for (const Case& c : cases) {
        const auto entry = parse_ring_entry(c.text);
        ASSERT_TRUE(entry) << c.text;
        const FinishedRun run = run_from_ring_entry(*entry, presets, zone);
        EXPECT_EQ(run.start.utc, c.start_utc) << c.text;
        EXPECT_EQ(run.end.utc - run.start.utc, c.span_minutes * 60) << c.text;
        // Found again by its text at every start: local times as the entry shows them.
        EXPECT_EQ(run.start.local(), entry->start_local) << c.text;
        EXPECT_EQ(run.end.local(), entry->end_local) << c.text;
        EXPECT_EQ(run.preset, Preset::Work);
        EXPECT_EQ(run.started_by, StartedBy::Unknown);
        EXPECT_EQ(run.minutes, 25);
    }
}

}  // namespace
