// The year at a glance: the levels a day's (or an hour's) work is shaded by, chosen from the
// user's own figures; the hour of the week each minute of work counts in (across an hour, across
// midnight into the next weekday, the days clocks change, a run recorded in another zone); and
// the store's days and hours of a span, read together.
#include <gtest/gtest.h>

#include <numeric>

#include "fixed_zone.h"
#include "heat_levels.h"
#include "history_store.h"
#include "local_zone.h"
#include "test_dir.h"
#include "week_hours.h"

namespace {

std::int64_t local(int y, int mo, int d, int h, int mi) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60;
}

// A run of real seconds from a local start, as the timer records it in the zone.
FinishedRun run_for(const LocalZone& zone, std::int64_t start_local, std::int64_t seconds,
                    long minutes, std::optional<Preset> preset = Preset::Work) {
    FinishedRun run;
    run.start = zone.at(zone.instant_of(start_local));
    run.end = zone.at(run.start.utc + seconds);
    run.minutes = minutes;
    run.preset = preset;
    return run;
}

TEST(HeatLevels, LevelsComeFromTheUsersOwnDaysWithWork) {
    struct Case {
        const char* what;
        std::vector<long> figures;
        std::vector<std::pair<long, int>> levels;  // a figure, its level
    };
    const Case cases[] = {
        {"no days", {}, {{0, 0}, {30, 0}, {600, 0}}},
        {"only days without work", {0, 0, 0}, {{0, 0}, {25, 0}}},
        {"one day: the highest", {0, 45, 0}, {{0, 0}, {45, 4}, {10, 1}, {90, 4}}},
        {"all days alike: the highest", {25, 25, 25, 25, 25}, {{25, 4}, {0, 0}}},
        {"four days, one a level", {40, 10, 30, 20}, {{10, 1}, {20, 2}, {30, 3}, {40, 4}}},
        {"two days: the least and the most", {20, 10}, {{10, 1}, {20, 4}}},
        {"ties share the higher level", {10, 20, 20, 20, 40}, {{10, 1}, {20, 3}, {40, 4}}},
        // Half an hour a day and six hours a day, the same shape: the same shades.
        {"a short day's user",
         {15, 25, 30, 35, 50, 60, 25, 30},
         {{15, 1}, {25, 2}, {30, 3}, {35, 3}, {50, 4}, {60, 4}}},
        {"a long day's user",
         {180, 300, 360, 420, 600, 720, 300, 360},
         {{180, 1}, {300, 2}, {360, 3}, {420, 3}, {600, 4}, {720, 4}}},
    };
    for (const Case& c : cases) {
        const HeatLevels levels = heat_levels(c.figures);
        for (const auto& [figure, level] : c.levels)
            EXPECT_EQ(levels.level_of(figure), level) << c.what << ": " << figure;
    }
}

using Hours = std::vector<std::tuple<int, int, long>>;  // weekday, hour, minutes

Hours parts_of(const FinishedRun& run, const LocalZone& zone) {
    Hours parts;
    for (const HourPart& part : minutes_by_hour(run, zone))
        parts.emplace_back(part.day.iso_weekday(), part.hour, part.minutes);
    return parts;
}

TEST(WeekHours, MinutesCountInTheLocalHourTheyWereSpent) {
    struct Case {
        const char* what;
        const char* zone;
        int y, mo, d, h, mi;
        std::int64_t seconds;
        long minutes;
        Hours parts;
    };
    // 2027-01-04 is a Monday; 2027-01-10 a Sunday.
    const Case cases[] = {
        {"within an hour", kTokyo, 2027, 1, 4, 9, 0, 1500, 25, {{1, 9, 25}}},
        {"across an hour", kTokyo, 2027, 1, 4, 9, 40, 1500, 25, {{1, 9, 20}, {1, 10, 5}}},
        {"across midnight into Monday",
         kTokyo,
         2027,
         1,
         10,
         23,
         50,
         1500,
         25,
         {{7, 23, 10}, {1, 0, 15}}},
        {"over three hours",
         kTokyo,
         2027,
         1,
         5,
         8,
         30,
         3 * 3600,
         180,
         {{2, 8, 30}, {2, 9, 60}, {2, 10, 60}, {2, 11, 30}}},
        {"minutes logged shorter than the time",
         kTokyo,
         2027,
         1,
         4,
         9,
         30,
         3600,
         30,
         {{1, 9, 15}, {1, 10, 15}}},
        // 2027-03-14: New York's clocks go from 2:00 to 3:00; the day has no 2 o'clock hour.
        {"the hour skipped", kNewYork, 2027, 3, 14, 1, 30, 3600, 60, {{7, 1, 30}, {7, 3, 30}}},
        // 2027-11-07: from 2:00 back to 1:00; the 1 o'clock hour is lived twice.
        {"the hour repeated",
         kNewYork,
         2027,
         11,
         7,
         0,
         30,
         2 * 3600,
         120,
         {{7, 0, 30}, {7, 1, 90}}},
        // Berlin's clocks go back at 3:00 on 2027-10-31.
        {"the hour repeated, at three", kBerlin, 2027, 10, 31, 2, 0, 2 * 3600, 120, {{7, 2, 120}}},
        // Clocks moved at half past: the hour ends at the change, and the next begins there.
        {"clocks changed within an hour",
         "EST5EDT,M3.2.0/2:30,M11.1.0",
         2027,
         3,
         14,
         2,
         0,
         3600,
         60,
         {{7, 2, 30}, {7, 3, 30}}},
        {"an end not after its start", kTokyo, 2027, 1, 4, 9, 50, 0, 25, {{1, 9, 25}}},
        {"a clock changed while it ran", kTokyo, 2027, 1, 4, 9, 50, 8 * 86400, 25, {{1, 9, 25}}},
    };
    for (const Case& c : cases) {
        const FixedZone fixed(c.zone);
        const LocalZone zone;
        const FinishedRun run =
            run_for(zone, local(c.y, c.mo, c.d, c.h, c.mi), c.seconds, c.minutes);
        const Hours parts = parts_of(run, zone);
        EXPECT_EQ(parts, c.parts) << c.what;
        const long sum = std::accumulate(parts.begin(), parts.end(), 0L,
                                         [](long s, const auto& p) { return s + std::get<2>(p); });
        EXPECT_EQ(sum, c.minutes) << c.what;
    }
}

TEST(WeekHours, ARunRecordedInAnotherZoneKeepsItsOwnClock) {
    FinishedRun run;
    {
        const FixedZone tokyo(kTokyo);
        run = run_for(LocalZone(), local(2027, 1, 4, 9, 40), 1500, 25);
    }
    const FixedZone new_york(kNewYork);
    EXPECT_EQ(parts_of(run, LocalZone()), (Hours{{1, 9, 20}, {1, 10, 5}}));
}

TEST(WeekHours, OnlyWorkOnTheSpansDaysCounts) {
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    const Date monday = Date::from_ymd(2027, 1, 4);
    const std::vector<FinishedRun> runs = {
        run_for(zone, local(2027, 1, 3, 23, 50), 1500, 25),  // Sunday into the span's Monday
        run_for(zone, local(2027, 1, 4, 9, 0), 1500, 25),
        run_for(zone, local(2027, 1, 4, 9, 30), 300, 5, Preset::ShortBreak),
        run_for(zone, local(2027, 1, 4, 11, 0), 1500, 25, std::nullopt),
        run_for(zone, local(2027, 1, 10, 23, 50), 1500, 25),  // Sunday into the next Monday
    };
    const WeekHours hours = week_hours(runs, monday, monday.plus_days(6), zone);
    WeekHours expected;
    expected.minutes[0][0] = 15;
    expected.minutes[0][9] = 25;
    expected.minutes[6][23] = 10;
    EXPECT_EQ(hours, expected);
}

// The days and the hours of a span from the store agree with each other and with the day rules.
TEST(HistoryYear, TheStoreGivesTheSpansDaysAndHoursTogether) {
    const FixedZone fixed(kTokyo);
    TestDir dir;
    auto store = HistoryStore::open(dir.path(), "stamp");
    ASSERT_TRUE(store) << store.error().detail;
    const LocalZone zone;
    const Date first = Date::from_ymd(2026, 1, 5);
    const Date last = Date::from_ymd(2027, 1, 4);
    for (const FinishedRun& run : {
             run_for(zone, local(2026, 1, 4, 23, 40), 1800, 30),  // ten minutes in the span
             run_for(zone, local(2026, 6, 1, 9, 0), 1500, 25),
             run_for(zone, local(2026, 6, 1, 9, 30), 300, 5, Preset::ShortBreak),
             run_for(zone, local(2027, 1, 4, 23, 50), 1500, 25),  // ten minutes in the span
         })
        ASSERT_TRUE(store->record(run));
    const auto year = store->year_between(first, last);
    ASSERT_TRUE(year) << year.error().detail;
    ASSERT_EQ(year->days.size(), 365u);
    EXPECT_EQ(year->days.front().day, first);
    EXPECT_EQ(year->days.back().day, last);
    long day_work = 0;
    for (const DayTotals& day : year->days) day_work += day.totals.work_minutes;
    long hour_work = 0;
    for (const auto& day : year->hours.minutes)
        hour_work = std::accumulate(day.begin(), day.end(), hour_work);
    EXPECT_EQ(day_work, 10 + 25 + 10);
    EXPECT_EQ(hour_work, day_work);
    EXPECT_EQ(year->hours.at(1, 0), 10);  // 2026-01-05, a Monday
    EXPECT_EQ(year->hours.at(1, 9), 25);  // 2026-06-01
    EXPECT_EQ(year->hours.at(1, 23), 10);
    EXPECT_TRUE(store->year_between(last, first)->days.empty());
}

}  // namespace
