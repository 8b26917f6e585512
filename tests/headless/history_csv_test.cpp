// The exports, byte for byte: RFC 4180 with CRLF after every row, a header, quotes only where a
// field needs them.
#include "history_csv.h"

#include <gtest/gtest.h>

namespace {

// Compares the text from runs_csv, tasks_csv and days_csv with whole expected strings, so column
// order, line ends and empty fields all count. Runs and totals are filled in by hand, with times
// given as a local clock reading plus an offset, so no history or zone lookup takes part. Quoting
// and time format are checked on their own first, then within complete exports.
Instant at(int y, int mo, int d, int h, int mi, int s, std::int32_t offset) {
    // Local seconds are counted as if the clock showed UTC, so taking off the offset gives the
    // real instant: 09:00 at +09:00 becomes 00:00 UTC.
    const std::int64_t local = Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s;
    return {local - offset, offset};
}

TEST(HistoryCsv, FieldsAreQuotedOnlyWhereTheyMustBe) {
    // A comma, quote, CR or LF is each enough to need quotes, while a trailing space or Japanese
    // text is not. Inner quotes are doubled, so a lone quote becomes four.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"25", "25"},
        {"a b ", "a b "},
        {"作業", "作業"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& [field, csv] : cases) EXPECT_EQ(csv_field(field), csv) << field;
}

TEST(HistoryCsv, LocalTimesCarryTheOffsetEachRunRecorded) {
    EXPECT_EQ(iso_local_time(at(2026, 12, 15, 9, 0, 0, 9 * 3600)), "2026-12-15T09:00:00+09:00");
    // This and the next are 05:50 and 06:15 UTC, 25 minutes apart, though the later one shows the
    // earlier clock time; only the offset tells them apart.
    EXPECT_EQ(iso_local_time(at(2026, 11, 1, 1, 50, 0, -4 * 3600)), "2026-11-01T01:50:00-04:00");
    EXPECT_EQ(iso_local_time(at(2026, 11, 1, 1, 15, 0, -5 * 3600)), "2026-11-01T01:15:00-05:00");
    EXPECT_EQ(iso_local_time(at(2026, 1, 5, 23, 59, 59, 5 * 3600 + 1800)),
              "2026-01-05T23:59:59+05:30");
    // The sign covers hours and minutes together: rounding -12600 seconds down to whole hours
    // would give -4 instead of -03:30.
    EXPECT_EQ(iso_local_time(at(2026, 1, 5, 8, 0, 0, -(3 * 3600 + 1800))),
              "2026-01-05T08:00:00-03:30");
    EXPECT_EQ(iso_local_time(at(2026, 1, 5, 0, 0, 0, 0)), "2026-01-05T00:00:00+00:00");
    // Local mean time (+09:18:59): cut to +09:18, the time shown with it, the same instant.
    EXPECT_EQ(iso_local_time(at(1887, 12, 31, 12, 0, 59, 9 * 3600 + 18 * 60 + 59)),
              "1887-12-31T12:00:00+09:18");
}

TEST(HistoryCsv, RunsOneRowEachWithThePresetOrNothing) {
    FinishedRun work;
    work.start = at(2026, 12, 15, 9, 0, 0, 9 * 3600);
    // One second past 25 minutes: the minutes column still shows the run's own count.
    work.end = at(2026, 12, 15, 9, 25, 1, 9 * 3600);
    work.minutes = 25;
    work.preset = Preset::Work;
    FinishedRun unknown = work;
    unknown.start = at(2026, 12, 15, 23, 50, 0, 9 * 3600);
    unknown.end = at(2026, 12, 16, 0, 20, 0, 9 * 3600);
    unknown.minutes = 30;
    unknown.preset = std::nullopt;
    FinishedRun long_break = work;
    long_break.start = at(2026, 12, 16, 10, 0, 0, 9 * 3600);
    long_break.end = at(2026, 12, 16, 10, 15, 0, 9 * 3600);
    long_break.minutes = 15;
    long_break.preset = Preset::LongBreak;
    FinishedRun short_break = long_break;
    short_break.minutes = 5;
    short_break.preset = Preset::ShortBreak;

    // No run here sets an ending, yet the breaks print "taken" while work and the unknown preset
    // leave that field empty.
    EXPECT_EQ(runs_csv({work, unknown, long_break, short_break}),
              "start,end,minutes,preset,task,ending,postponed\r\n"
              "2026-12-15T09:00:00+09:00,2026-12-15T09:25:01+09:00,25,1,,,0\r\n"
              "2026-12-15T23:50:00+09:00,2026-12-16T00:20:00+09:00,30,,,,0\r\n"
              "2026-12-16T10:00:00+09:00,2026-12-16T10:15:00+09:00,15,3,,taken,0\r\n"
              "2026-12-16T10:00:00+09:00,2026-12-16T10:15:00+09:00,5,2,,taken,0\r\n");
    EXPECT_EQ(runs_csv({}), "start,end,minutes,preset,task,ending,postponed\r\n");
}

// A task is the user's own text: the last field, exactly as typed, quoted where RFC 4180 wants it
// (the line break no task can hold since it is normalised, yet the field would keep), never
// escaped for a spreadsheet.
TEST(HistoryCsv, TasksAreTheUsersTextQuotedWhereTheyMustBe) {
    FinishedRun run;
    run.start = at(2026, 12, 15, 9, 0, 0, 9 * 3600);
    run.end = at(2026, 12, 15, 9, 25, 1, 9 * 3600);
    run.minutes = 25;
    run.preset = Preset::Work;
    // Ends with the comma after the preset, so each case adds its task field, then an empty ending
    // and zero postpones.
    const std::string start = "2026-12-15T09:00:00+09:00,2026-12-15T09:25:01+09:00,25,1,";
    const std::pair<const char*, const char*> tasks[] = {
        {"資料作成", "資料作成"},
        {"a, b", "\"a, b\""},
        {"the \"q\" task", "\"the \"\"q\"\" task\""},
        {"=1+1", "=1+1"},
        {"@SUM(A1)", "@SUM(A1)"},
        {"=HYPERLINK(\"x\")", "\"=HYPERLINK(\"\"x\"\")\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"", ""},
    };
    for (const auto& [task, field] : tasks) {
        run.task = task;
        EXPECT_EQ(runs_csv({run}),
                  std::string("start,end,minutes,preset,task,ending,postponed\r\n") + start +
                      field + ",,0\r\n")
            << task;
    }
    // Rows keep the order given, 25 minutes before 30, and work without a task gets an empty first
    // field.
    EXPECT_EQ(tasks_csv({{"a, b", 50, 2}, {"=1+1", 25, 1}, {"", 30, 1}}),
              "task,work_minutes,work_runs\r\n"
              "\"a, b\",50,2\r\n"
              "=1+1,25,1\r\n"
              ",30,1\r\n");
    EXPECT_EQ(tasks_csv({}), "task,work_minutes,work_runs\r\n");
}

TEST(HistoryCsv, DaysOneRowEachWithoutTheUnknownMinutes) {
    // Values go in by position, so reordering the members of Totals would shift them. In the first
    // day, the third (40, unknown minutes) and the seventh (1) have no column of their own.
    const std::vector<DayTotals> days = {
        {Date::from_ymd(2026, 12, 31), {125, 30, 40, 5, 3, 2, 1, 4}},
        {Date::from_ymd(2027, 1, 1), {}},
        {Date::from_ymd(2027, 1, 2), {0, 15, 0, 0, 1, 0, 0, 0}},
    };
    // No goal is passed, so goal_met stays empty, but its comma remains to keep ten columns. A day
    // without runs still gets its row of zeros.
    EXPECT_EQ(days_csv(days),
              "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,cut_"
              "short_runs,cut_short_minutes,goal_met\r\n"
              "2026-12-31,125,30,5,3,2,4,0,0,\r\n"
              "2027-01-01,0,0,0,0,0,0,0,0,\r\n"
              "2027-01-02,0,15,0,1,0,0,0,0,\r\n");
    EXPECT_EQ(days_csv({}),
              "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,cut_"
              "short_runs,cut_short_minutes,goal_met\r\n");
}

}  // namespace
