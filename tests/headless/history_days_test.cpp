// The calendar rules of the history: dates, the local zone's readings of wall-clock times, the
// day each minute counts on (midnight, daylight saving, clocks changed at midnight), totals by
// day and month, and streaks.
#include <gtest/gtest.h>

#include <map>

#include "calendar.h"
#include "day_totals.h"
#include "fixed_zone.h"
#include "local_zone.h"

namespace {

std::int64_t local(int y, int mo, int d, int h, int mi, int s = 0) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s;
}

// A run between two local times, each read in the zone as the timer would have recorded it.
FinishedRun run_between(const LocalZone& zone, std::int64_t start_local, std::int64_t end_local,
                        long minutes, std::optional<Preset> preset = Preset::Work) {
    FinishedRun run;
    run.start = zone.at(zone.instant_of(start_local));
    run.end = zone.at(zone.instant_of(end_local, run.start.utc));
    run.minutes = minutes;
    run.preset = preset;
    return run;
}

using Parts = std::vector<std::pair<Date, long>>;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

TEST(Calendar, DatesCountAndPrintAsTheCalendarDoes) {
    struct Case {
        int y, m, d;
        std::int64_t days;
        int weekday;
        const char* text;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 4, "1970-01-01"},       {1969, 12, 31, -1, 3, "1969-12-31"},
        {2000, 2, 29, 11016, 2, "2000-02-29"},  {2026, 12, 15, 20802, 2, "2026-12-15"},
        {2026, 12, 20, 20807, 7, "2026-12-20"}, {2100, 3, 1, 47541, 1, "2100-03-01"},
    };
    for (const Case& c : cases) {
        const Date date = ymd(c.y, c.m, c.d);
        EXPECT_EQ(date.days(), c.days) << c.text;
        EXPECT_EQ(date.iso_weekday(), c.weekday) << c.text;
        EXPECT_EQ(date.iso_text(), c.text);
        EXPECT_EQ(date.year(), c.y);
        EXPECT_EQ(date.month(), c.m);
        EXPECT_EQ(date.day(), c.d);
    }
    EXPECT_EQ(Date::of_local_seconds(-1), ymd(1969, 12, 31));
    EXPECT_EQ(Date::of_local_seconds(local(2026, 12, 15, 23, 59, 59)), ymd(2026, 12, 15));
}

TEST(Calendar, WeeksStartOnMondayAndMonthsStepOverYears) {
    EXPECT_EQ(ymd(2026, 12, 20).week_start(), ymd(2026, 12, 14));  // Sunday
    EXPECT_EQ(ymd(2026, 12, 14).week_start(), ymd(2026, 12, 14));  // Monday
    EXPECT_EQ(ymd(2027, 1, 2).week_start(), ymd(2026, 12, 28));    // across the year
    EXPECT_EQ(ymd(2026, 12, 15).month_start(), ymd(2026, 12, 1));
    EXPECT_EQ(ymd(2026, 12, 31).plus_months(1), ymd(2027, 1, 1));
    EXPECT_EQ(ymd(2026, 12, 15).plus_months(-11), ymd(2026, 1, 1));
    EXPECT_EQ(ymd(2026, 3, 31).plus_months(-12), ymd(2025, 3, 1));
    EXPECT_EQ(ymd(2026, 1, 15).plus_months(-1), ymd(2025, 12, 1));
}

TEST(LocalZone, ReadsWallClockTimesAroundDaylightSaving) {
    const FixedZone fixed(kNewYork);
    const LocalZone zone;
    const std::int64_t march_8_utc = ymd(2026, 3, 8).local_midnight();
    const std::int64_t november_1_utc = ymd(2026, 11, 1).local_midnight();

    // An ordinary time: one reading, five hours behind UTC in winter.
    EXPECT_EQ(zone.readings(local(2026, 1, 15, 9, 0)),
              std::vector<std::int64_t>{local(2026, 1, 15, 14, 0)});
    // 02:30 on the spring-forward night never showed: read as if the clock had not moved yet.
    EXPECT_TRUE(zone.readings(local(2026, 3, 8, 2, 30)).empty());
    EXPECT_EQ(zone.instant_of(local(2026, 3, 8, 2, 30)), march_8_utc + 7 * 3600 + 1800);
    // 01:30 on the fall-back night showed twice: daylight time first, then standard time.
    const std::vector<std::int64_t> twice = {november_1_utc + 5 * 3600 + 1800,
                                             november_1_utc + 6 * 3600 + 1800};
    EXPECT_EQ(zone.readings(local(2026, 11, 1, 1, 30)), twice);
    EXPECT_EQ(zone.instant_of(local(2026, 11, 1, 1, 30)), twice[0]);
    // An end time is not read as before its start when the later reading allows.
    EXPECT_EQ(zone.instant_of(local(2026, 11, 1, 1, 30), twice[0] + 60), twice[1]);
    EXPECT_EQ(zone.instant_of(local(2026, 11, 1, 1, 30), twice[0] - 60), twice[0]);
    EXPECT_EQ(zone.offset_at(twice[0]), -4 * 3600);
    EXPECT_EQ(zone.offset_at(twice[1]), -5 * 3600);
}

TEST(MinutesByDay, SplitAtMidnightInProportionToTheTimeOnEachSide) {
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    const Date d = ymd(2026, 12, 15);
    const Date next = d.plus_days(1);
    struct Case {
        const char* name;
        std::int64_t start, end;
        long minutes;
        Parts parts;
    };
    const Case cases[] = {
        {"within the day", local(2026, 12, 15, 9, 0), local(2026, 12, 15, 9, 25), 25, {{d, 25}}},
        {"across midnight",
         local(2026, 12, 15, 23, 50),
         local(2026, 12, 16, 0, 15),
         25,
         {{d, 10}, {next, 15}}},
        // Paused 10 minutes: 20 of its 35 minutes ran before midnight, 25 x 20/35 = 14.3.
        {"paused across midnight",
         local(2026, 12, 15, 23, 40),
         local(2026, 12, 16, 0, 15),
         25,
         {{d, 14}, {next, 11}}},
        // Half a minute each way rounds up before midnight; the parts still make 25.
        {"a half rounds up",
         local(2026, 12, 15, 23, 50),
         local(2026, 12, 16, 0, 10),
         25,
         {{d, 13}, {next, 12}}},
        {"ends at midnight", local(2026, 12, 15, 23, 35), local(2026, 12, 16, 0, 0), 25, {{d, 25}}},
        {"starts at midnight",
         local(2026, 12, 16, 0, 0),
         local(2026, 12, 16, 0, 25),
         25,
         {{next, 25}}},
        {"paused over a whole day",
         local(2026, 12, 15, 23, 0),
         local(2026, 12, 17, 1, 0),
         26,
         {{d, 1}, {next, 24}, {next.plus_days(1), 1}}},
        {"clock set back during the run",
         local(2026, 12, 16, 0, 10),
         local(2026, 12, 15, 23, 45),
         25,
         {{next, 25}}},
        {"clock set ahead by weeks",
         local(2026, 12, 15, 9, 0),
         local(2027, 1, 20, 9, 25),
         25,
         {{d, 25}}},
        {"no minutes", local(2026, 12, 15, 23, 50), local(2026, 12, 16, 0, 15), 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(minutes_by_day(run_between(zone, c.start, c.end, c.minutes), zone), c.parts)
            << c.name;
    }
}

// Days of 23 and 25 hours: each run lands on the date its local clock showed, never on a
// neighbour found by stepping 24 hours from some midnight.
TEST(MinutesByDay, DaylightSavingDaysOf23And25Hours) {
    const FixedZone fixed(kNewYork);
    const LocalZone zone;
    struct Case {
        const char* name;
        std::int64_t start, end;
        Parts parts;
    };
    const Case cases[] = {
        // 2026-03-08 has 23 hours.
        {"late on the 23-hour day",
         local(2026, 3, 8, 23, 30),
         local(2026, 3, 8, 23, 55),
         {{ymd(2026, 3, 8), 25}}},
        {"just after it",
         local(2026, 3, 9, 0, 10),
         local(2026, 3, 9, 0, 35),
         {{ymd(2026, 3, 9), 25}}},
        // 01:50 standard to 03:15 daylight time is 25 minutes.
        {"across the change",
         local(2026, 3, 8, 1, 50),
         local(2026, 3, 8, 3, 15),
         {{ymd(2026, 3, 8), 25}}},
        // 2026-11-01 has 25 hours.
        {"early on the 25-hour day",
         local(2026, 11, 1, 0, 10),
         local(2026, 11, 1, 0, 35),
         {{ymd(2026, 11, 1), 25}}},
        {"late on the 25-hour day",
         local(2026, 11, 1, 23, 20),
         local(2026, 11, 1, 23, 45),
         {{ymd(2026, 11, 1), 25}}},
        {"across the midnight after it",
         local(2026, 11, 1, 23, 50),
         local(2026, 11, 2, 0, 15),
         {{ymd(2026, 11, 1), 10}, {ymd(2026, 11, 2), 15}}},
        // In the repeated hour: 01:50 daylight time to 01:15 standard time is 25 minutes.
        {"in the repeated hour",
         local(2026, 11, 1, 1, 50),
         local(2026, 11, 1, 1, 15),
         {{ymd(2026, 11, 1), 25}}},
    };
    for (const Case& c : cases) {
        const FinishedRun run = run_between(zone, c.start, c.end, 25);
        EXPECT_EQ(run.end.utc - run.start.utc, 25 * 60) << c.name;
        EXPECT_EQ(minutes_by_day(run, zone), c.parts) << c.name;
    }

    // Every date once, in order, across both changes.
    const std::vector<DayTotals> days = totals_by_day({}, ymd(2026, 3, 1), ymd(2026, 11, 30), zone);
    ASSERT_EQ(days.size(), 275u);
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_EQ(days[i].day, days[i - 1].day.plus_days(1));
}

TEST(MinutesByDay, BerlinsDaysOf23And25Hours) {
    const FixedZone fixed(kBerlin);
    const LocalZone zone;
    // 2026-10-25: 03:00 summer time becomes 02:00; 02:40 summer to 02:05 winter is 25 minutes.
    const FinishedRun repeated =
        run_between(zone, local(2026, 10, 25, 2, 40), local(2026, 10, 25, 2, 5), 25);
    EXPECT_EQ(repeated.end.utc - repeated.start.utc, 25 * 60);
    EXPECT_EQ(minutes_by_day(repeated, zone), (Parts{{ymd(2026, 10, 25), 25}}));
    // 2026-03-29 has 23 hours: a run just before its end stays on it.
    EXPECT_EQ(
        minutes_by_day(run_between(zone, local(2026, 3, 29, 23, 40), local(2026, 3, 30, 0, 5), 25),
                       zone),
        (Parts{{ymd(2026, 3, 29), 20}, {ymd(2026, 3, 30), 5}}));
}

// Where clocks jump at midnight, the new day begins at the jump: 23:50 to 01:15 the next day is
// 25 minutes, 10 before and 15 after. Weighing by the wall clock would make it 3 and 22.
TEST(MinutesByDay, ClocksChangedAtMidnight) {
    const FixedZone fixed(kMidnightChange);
    const LocalZone zone;
    const FinishedRun run =
        run_between(zone, local(2026, 10, 17, 23, 50), local(2026, 10, 18, 1, 15), 25);
    ASSERT_EQ(run.end.utc - run.start.utc, 25 * 60);
    EXPECT_EQ(minutes_by_day(run, zone), (Parts{{ymd(2026, 10, 17), 10}, {ymd(2026, 10, 18), 15}}));

    // Recorded in another zone (the offsets disagree with this one): the start's offset decides.
    FinishedRun elsewhere;
    elsewhere.start = {ymd(2026, 12, 15).local_midnight() - 10 * 60 - 9 * 3600, 9 * 3600};
    elsewhere.end = {elsewhere.start.utc + 25 * 60, 9 * 3600};
    elsewhere.minutes = 25;
    EXPECT_EQ(minutes_by_day(elsewhere, zone),
              (Parts{{ymd(2026, 12, 14), 10}, {ymd(2026, 12, 15), 15}}));
}

TEST(TotalsByDay, WorkBreaksAndUnknownApartRunsOnTheirStartDay) {
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    const std::vector<FinishedRun> runs = {
        run_between(zone, local(2026, 12, 14, 9, 0), local(2026, 12, 14, 9, 25), 25),
        run_between(zone, local(2026, 12, 14, 9, 25), local(2026, 12, 14, 9, 30), 5,
                    Preset::ShortBreak),
        run_between(zone, local(2026, 12, 14, 23, 50), local(2026, 12, 15, 0, 15), 25),
        run_between(zone, local(2026, 12, 15, 0, 15), local(2026, 12, 15, 0, 30), 15,
                    Preset::LongBreak),
        run_between(zone, local(2026, 12, 15, 10, 0), local(2026, 12, 15, 10, 30), 30,
                    std::nullopt),
        run_between(zone, local(2026, 12, 17, 10, 0), local(2026, 12, 17, 10, 25), 25),
    };
    const std::vector<DayTotals> days =
        totals_by_day(runs, ymd(2026, 12, 14), ymd(2026, 12, 16), zone);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].totals, (Totals{25 + 10, 5, 0, 2, 1}));
    EXPECT_EQ(days[1].totals, (Totals{15, 15, 30, 0, 1}));  // the midnight run counts on the 14th
    EXPECT_EQ(days[2].totals, Totals{});                    // a day without runs
    EXPECT_EQ(total_between(days, ymd(2026, 12, 14), ymd(2026, 12, 15)),
              (Totals{50, 20, 30, 2, 2}));

    const std::vector<MonthTotals> months =
        totals_by_month(totals_by_day(runs, ymd(2026, 11, 20), ymd(2027, 1, 5), zone));
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].first_day, ymd(2026, 11, 1));
    EXPECT_EQ(months[0].totals, Totals{});
    EXPECT_EQ(months[1].totals, (Totals{75, 20, 30, 3, 2}));
    EXPECT_EQ(months[2].first_day, ymd(2027, 1, 1));
}

// Breaks count by how they ended, on the day they started; postpones with the work run they let
// go on. A run of unknown preset ends no break.
TEST(TotalsByDay, BreaksByHowTheyEndedAndThePostponesOfWork) {
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    const auto with = [](FinishedRun run, BreakEnding ending, int postponed) {
        run.ending = ending;
        run.postponed = postponed;
        return run;
    };
    const std::vector<FinishedRun> runs = {
        with(run_between(zone, local(2026, 12, 14, 9, 0), local(2026, 12, 14, 9, 35), 35),
             BreakEnding::Whole, 2),
        with(run_between(zone, local(2026, 12, 14, 9, 35), local(2026, 12, 14, 9, 36), 5,
                         Preset::ShortBreak),
             BreakEnding::Skipped, 0),
        with(run_between(zone, local(2026, 12, 14, 10, 0), local(2026, 12, 14, 10, 2), 15,
                         Preset::LongBreak),
             BreakEnding::EmergencyExit, 0),
        with(run_between(zone, local(2026, 12, 14, 23, 55), local(2026, 12, 15, 0, 0), 5,
                         Preset::ShortBreak),
             BreakEnding::Whole, 0),
        with(run_between(zone, local(2026, 12, 15, 9, 0), local(2026, 12, 15, 9, 30), 30,
                         std::nullopt),
             BreakEnding::Skipped, 3),
    };
    const std::vector<DayTotals> days =
        totals_by_day(runs, ymd(2026, 12, 14), ymd(2026, 12, 15), zone);
    ASSERT_EQ(days.size(), 2u);
    const Totals& first = days[0].totals;
    EXPECT_EQ(first.breaks_taken, 1);
    EXPECT_EQ(first.breaks_skipped, 2);
    EXPECT_EQ(first.emergency_exits, 1);
    EXPECT_EQ(first.postpones, 2);
    EXPECT_EQ(days[1].totals, (Totals{0, 0, 30, 0}));
}

TEST(Streak, CountsDaysInARowAndWaitsForTodayToEnd) {
    const Date today = ymd(2026, 12, 15);
    struct Case {
        const char* name;
        std::vector<int> days_ago;  // start days of work runs, newest first
        Streak expected;
    };
    const Case cases[] = {
        {"today and the two days before", {0, 0, 1, 2, 2}, {3, true}},
        {"nothing yet today", {1, 2, 3}, {3, false}},
        {"nothing today or yesterday", {2, 3}, {0, false}},
        {"a gap ends it", {0, 1, 3, 4, 5}, {2, true}},
        {"today alone", {0}, {1, true}},
        {"a run dated tomorrow is not counted", {-1, 0, 1}, {2, true}},
        {"no runs", {}, {0, false}},
    };
    for (const Case& c : cases) {
        std::size_t at = 0;
        int asked = 0;
        const Streak s = streak_until(today, [&]() -> std::optional<Date> {
            ++asked;
            if (at == c.days_ago.size()) return std::nullopt;
            return today.plus_days(-c.days_ago[at++]);
        });
        EXPECT_EQ(s.days, c.expected.days) << c.name;
        EXPECT_EQ(s.includes_today, c.expected.includes_today) << c.name;
    }
    // Only asked as far as the streak reaches.
    int asked = 0;
    streak_until(today, [&]() -> std::optional<Date> {
        ++asked;
        return today.plus_days(-(asked - 1) * 2);
    });
    EXPECT_EQ(asked, 2);
}

}  // namespace
