// Runs cut short in the history: apart from the finished runs in every total (work, streak,
// tasks, the runs listed), counted on the calendar's rules, and the step that brings a history
// of the layout before them up to date; and the breaks as they were really taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "day_totals.h"
#include "fixed_zone.h"
#include "history_export.h"
#include "history_schema.h"
#include "history_store.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

std::int64_t local(int y, int mo, int d, int h, int mi, int s = 0) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s;
}

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// A run between two local times, as the timer records it; cut short when how says so, its
// minutes then those it really counted.
FinishedRun run_between(const LocalZone& zone, std::int64_t start_local, std::int64_t end_local,
                        long minutes, Preset preset = Preset::Work, CutShort how = CutShort::None) {
    FinishedRun run;
    run.start = zone.at(zone.instant_of(start_local));
    run.end = zone.at(zone.instant_of(end_local, run.start.utc));
    run.minutes = minutes;
    run.preset = preset;
    run.started_by = StartedBy::Button;
    run.cut_short = how;
    return run;
}

FinishedRun ended_by_screen(FinishedRun run, BreakEnding how) {
    run.ending = how;
    return run;
}

// The day rules of a run cut short are those of any run: its minutes on the days they were
// spent, the run on the day it started; never among the finished work.
TEST(CutShortTotals, OnTheCalendarsRulesApartFromFinishedWork) {
    struct Case {
        const char* name;
        const char* zone;
        FinishedRun (*run)(const LocalZone&);
        Date first;
        // cut-short work runs and minutes on first and on the day after it
        long runs_first, minutes_first, minutes_after;
    };
    const Case cases[] = {
        {"within a day", kTokyo,
         [](const LocalZone& z) {
             return run_between(z, local(2026, 12, 15, 9, 0), local(2026, 12, 15, 9, 12), 12,
                                Preset::Work, CutShort::AnotherStart);
         },
         ymd(2026, 12, 15), 1, 12, 0},
        {"across midnight: 10 minutes before, 8 after", kTokyo,
         [](const LocalZone& z) {
             return run_between(z, local(2026, 12, 15, 23, 50), local(2026, 12, 16, 0, 8), 18,
                                Preset::Work, CutShort::WindowClosed);
         },
         ymd(2026, 12, 15), 1, 10, 8},
        // 2026-03-08 in New York has 23 hours: 01:50 to 03:10 is 20 minutes on that day.
        {"across the change to daylight saving", kNewYork,
         [](const LocalZone& z) {
             return run_between(z, local(2026, 3, 8, 1, 50), local(2026, 3, 8, 3, 10), 20,
                                Preset::Work, CutShort::AnotherStart);
         },
         ymd(2026, 3, 8), 1, 20, 0},
        // 2026-11-01 has 25 hours: 23:50 to 00:10 is split 10 and 10 at the real midnight.
        {"across the midnight after a 25-hour day", kNewYork,
         [](const LocalZone& z) {
             return run_between(z, local(2026, 11, 1, 23, 50), local(2026, 11, 2, 0, 10), 20,
                                Preset::Work, CutShort::AnotherStart);
         },
         ymd(2026, 11, 1), 1, 10, 10},
    };
    for (const Case& c : cases) {
        const FixedZone fixed(c.zone);
        const LocalZone zone;
        const FinishedRun run = c.run(zone);
        const std::vector<DayTotals> days =
            totals_by_day({run}, c.first, c.first.plus_days(1), zone);
        ASSERT_EQ(days.size(), 2u) << c.name;
        EXPECT_EQ(days[0].totals.cut_short_work_runs, c.runs_first) << c.name;
        EXPECT_EQ(days[0].totals.cut_short_work_minutes, c.minutes_first) << c.name;
        EXPECT_EQ(days[1].totals.cut_short_work_runs, 0) << c.name;
        EXPECT_EQ(days[1].totals.cut_short_work_minutes, c.minutes_after) << c.name;
        for (const DayTotals& day : days) {
            EXPECT_EQ(day.totals.work_minutes, 0) << c.name;
            EXPECT_EQ(day.totals.work_runs, 0) << c.name;
        }
    }
}

// Breaks as they were really taken: whole, ended early after a minute or more (skipped, the
// emergency exit, another start), not taken at all; their minutes as they ran.
TEST(CutShortTotals, BreaksAsTheyWereReallyTaken) {
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    const std::vector<FinishedRun> runs = {
        // taken whole: 5 minutes
        run_between(zone, local(2026, 12, 15, 9, 25), local(2026, 12, 15, 9, 30), 5,
                    Preset::ShortBreak),
        // skipped after 2 minutes of 5
        ended_by_screen(run_between(zone, local(2026, 12, 15, 10, 0), local(2026, 12, 15, 10, 2), 5,
                                    Preset::ShortBreak),
                        BreakEnding::Skipped),
        // the emergency exit after 6 minutes of 15
        ended_by_screen(run_between(zone, local(2026, 12, 15, 11, 0), local(2026, 12, 15, 11, 6),
                                    15, Preset::LongBreak),
                        BreakEnding::EmergencyExit),
        // skipped as it was offered: it ran for nothing
        ended_by_screen(run_between(zone, local(2026, 12, 15, 12, 0), local(2026, 12, 15, 12, 0), 5,
                                    Preset::ShortBreak),
                        BreakEnding::Skipped),
        // work started over a break after 3 minutes
        run_between(zone, local(2026, 12, 15, 13, 0), local(2026, 12, 15, 13, 3), 3,
                    Preset::ShortBreak, CutShort::AnotherStart),
    };
    const std::vector<DayTotals> days =
        totals_by_day(runs, ymd(2026, 12, 15), ymd(2026, 12, 15), zone);
    const Totals& t = days.at(0).totals;
    EXPECT_EQ(t.breaks_taken, 1);
    EXPECT_EQ(t.breaks_ended_early, 3);
    EXPECT_EQ(t.breaks_not_taken, 1);
    EXPECT_EQ(t.break_minutes_ran(), 5 + 2 + 6 + 0 + 3);
    // What the days' export has said all along stays: the minutes breaks were started for, and
    // every break the screen ended among the skipped.
    EXPECT_EQ(t.break_minutes, 5 + 5 + 15 + 5);
    EXPECT_EQ(t.breaks_skipped, 3);
}

class HistoryCutShort : public ::testing::Test {
protected:
    HistoryStore open_store() {
        auto store = HistoryStore::open(".", "stamp");
        if (!store) throw std::runtime_error("history did not open: " + store.error().detail);
        return std::move(store.value());
    }
    static std::int64_t version_of(const std::string& path) {
        const SqliteApi api;
        SqliteDb db(api, path, SqliteAccess::ReadOnly);
        SqliteStatement version(db, "SELECT version FROM schema_version");
        return version.step() ? version.integer(0) : -1;
    }
    // The history as the layout before runs cut short held it: what its last step added taken
    // away again.
    static void make_version_three(const std::string& path) {
        const SqliteApi api;
        SqliteDb db(api, path);
        db.exec("DROP TABLE cut_short_runs; UPDATE schema_version SET version = 3;");
    }
    TestDir dir;
    FixedZone fixed{kTokyo};
    LocalZone zone;
};

TEST_F(HistoryCutShort, KeptApartFromEveryFinishedRun) {
    HistoryStore store = open_store();
    const Date today = ymd(2026, 12, 15);
    FinishedRun finished =
        run_between(zone, local(2026, 12, 15, 9, 0), local(2026, 12, 15, 9, 25), 25);
    finished.task = "資料作成";
    FinishedRun cut = run_between(zone, local(2026, 12, 15, 10, 0), local(2026, 12, 15, 10, 12), 12,
                                  Preset::Work, CutShort::AnotherStart);
    cut.task = "見直し";
    // Alone on the day before: no day of the streak.
    const FinishedRun yesterday =
        run_between(zone, local(2026, 12, 14, 10, 0), local(2026, 12, 14, 10, 20), 20, Preset::Work,
                    CutShort::WindowClosed);
    ASSERT_TRUE(store.record(finished).ok());
    ASSERT_TRUE(store.record_cut_short(cut).ok());
    ASSERT_TRUE(store.record_cut_short(yesterday).ok());

    const auto summary = store.summary(today);
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary->today.work_minutes, 25);
    EXPECT_EQ(summary->today.work_runs, 1);
    EXPECT_EQ(summary->today.cut_short_work_runs, 1);
    EXPECT_EQ(summary->today.cut_short_work_minutes, 12);
    EXPECT_EQ(summary->week.cut_short_work_runs, 2);
    EXPECT_EQ(summary->streak.days, 1);
    EXPECT_EQ(store.all_runs()->size(), 1u);
    EXPECT_EQ(store.runs_on(today)->size(), 1u);
    const auto tasks = store.tasks_between(today.plus_days(-1), today);
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ(tasks->front().task, "資料作成");
    EXPECT_EQ(*store.recent_tasks(6), std::vector<std::string>{"資料作成"});

    const auto kept = store.cut_short_from(today.plus_days(-1), today.plus_days(1));
    ASSERT_EQ(kept->size(), 2u);
    FinishedRun expected = yesterday;
    expected.id = (*kept)[0].id;
    EXPECT_EQ((*kept)[0], expected);
    expected = cut;
    expected.id = (*kept)[1].id;
    EXPECT_EQ((*kept)[1], expected);

    // A finished run is no run cut short, and what no run can carry is refused.
    EXPECT_EQ(store.record_cut_short(finished).error().kind, HistoryError::Kind::InvalidRun);
    FinishedRun bad = cut;
    bad.cut_short = static_cast<CutShort>(9);
    EXPECT_EQ(store.record_cut_short(bad).error().kind, HistoryError::Kind::InvalidRun);
}

// The step from the layout before: every run as it was, none cut short, and runs cut short kept
// from then on; a reader of the older file (an export) sees none without changing it.
TEST_F(HistoryCutShort, AnOlderHistoryComesUpToDate) {
    const FinishedRun finished =
        run_between(zone, local(2026, 12, 15, 9, 0), local(2026, 12, 15, 9, 25), 25);
    {
        HistoryStore store = open_store();
        ASSERT_TRUE(store.record(finished).ok());
    }
    make_version_three("history.db");
    ASSERT_EQ(version_of("history.db"), 3);

    {
        auto reader = HistoryStore::open_for_reading(".");
        ASSERT_TRUE(reader.ok()) << reader.error().detail;
        const auto summary = reader->summary(ymd(2026, 12, 15));
        ASSERT_TRUE(summary.ok()) << summary.error().detail;
        EXPECT_EQ(summary->today.work_minutes, 25);
        EXPECT_EQ(summary->today.cut_short_work_runs, 0);
        EXPECT_TRUE(reader->cut_short_from(ymd(2026, 12, 1), ymd(2027, 1, 1))->empty());
    }
    EXPECT_EQ(version_of("history.db"), 3) << "a reader migrates nothing";

    HistoryStore store = open_store();
    EXPECT_FALSE(store.take_set_aside_path()) << "an older history is no damaged one";
    EXPECT_EQ(version_of("history.db"), kHistorySchemaVersion);
    const auto runs = store.all_runs();
    ASSERT_EQ(runs->size(), 1u);
    FinishedRun expected = finished;
    expected.id = runs->front().id;
    EXPECT_EQ(runs->front(), expected);
    EXPECT_TRUE(store.cut_short_from(ymd(2026, 12, 1), ymd(2027, 1, 1))->empty());
    ASSERT_TRUE(store
                    .record_cut_short(run_between(zone, local(2026, 12, 15, 10, 0),
                                                  local(2026, 12, 15, 10, 5), 5, Preset::Work,
                                                  CutShort::AnotherStart))
                    .ok());
    EXPECT_EQ(store.summary(ymd(2026, 12, 15))->today.cut_short_work_minutes, 5);
}

// The days' export: the runs cut short and whether the day met the goal in columns after those
// it had, which say what they said without them; streamed as before, from the history the timer
// wrote and the goal as config.ini sets it (Sunday the 13th a day off, 40 minutes every other).
TEST_F(HistoryCutShort, TheDaysExportGainsColumnsAfterThoseItHad) {
    write_file("config.ini",
               "[timer_log]\nmax = 200\ncurrent = 1\n[goal]\nwork_minutes = 40\nsun = 0\n");
    {
        HistoryStore store = open_store();
        for (const auto& [day, hour, minutes] :
             std::vector<std::tuple<int, int, long>>{{13, 9, 50}, {14, 9, 45}, {15, 9, 25}})
            ASSERT_TRUE(
                store
                    .record(run_between(zone, local(2026, 12, day, hour, 0),
                                        local(2026, 12, day, hour, 0) + minutes * 60 + 1, minutes))
                    .ok());
        ASSERT_TRUE(store
                        .record_cut_short(run_between(zone, local(2026, 12, 15, 10, 0),
                                                      local(2026, 12, 15, 10, 20), 20, Preset::Work,
                                                      CutShort::AnotherStart))
                        .ok());
        // Cut short across midnight: 10 minutes on the 15th, 5 on the 16th.
        ASSERT_TRUE(store
                        .record_cut_short(run_between(zone, local(2026, 12, 15, 23, 50),
                                                      local(2026, 12, 16, 0, 5), 15, Preset::Work,
                                                      CutShort::WindowClosed))
                        .ok());
    }
    const auto now = std::chrono::system_clock::from_time_t(
        static_cast<std::time_t>(zone.instant_of(local(2026, 12, 16, 12, 0))));
    const auto days = export_history(".", ExportKind::Days, now);
    ASSERT_TRUE(days) << days.error().detail;
    EXPECT_EQ(*days,
              "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,"
              "cut_short_runs,cut_short_minutes,goal_met\r\n"
              "2026-12-13,50,0,1,0,0,0,0,0,\r\n"
              "2026-12-14,45,0,1,0,0,0,0,0,1\r\n"
              "2026-12-15,25,0,1,0,0,0,2,30,0\r\n"
              "2026-12-16,0,0,0,0,0,0,0,5,0\r\n");
}

}  // namespace
