// The store: runs recorded and read back, the log taken over once across starts, corrections,
// what a statistics window shows, the exports' rows, and the layout's version.
#include "history_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "fixed_zone.h"
#include "history_csv.h"
#include "history_schema.h"
#include "run_history.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

// The seconds count treats the local wall clock as if it had no offset, so it is a local time and
// not an instant. It must go through the zone before it can be compared with a utc field.
std::int64_t local(int y, int mo, int d, int h, int mi, int s = 0) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s;
}

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// "25分,2026/12/15 09:00:00,2026/12/15 09:25:00", as the timer logs a run.
std::string entry(long minutes, std::int64_t start_local, std::int64_t end_local) {
    // Splits a local time into its date and the seconds since that date's midnight. For 09:25:01 s
    // is 33901: 33901 / 3600 gives 9, 33901 / 60 % 60 gives 25 and 33901 % 60 gives 1.
    const auto text = [](std::int64_t t) {
        const Date d = Date::of_local_seconds(t);
        const std::int64_t s = t - d.local_midnight();
        char out[32];
        std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(),
                      d.day(), static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                      static_cast<int>(s % 60));
        return std::string(out);
    };
    // The minutes are written as given and not worked out from the two times, so a test can log 25
    // minutes over a span of 25 minutes and a second.
    return std::to_string(minutes) + "分," + text(start_local) + "," + text(end_local);
}

// A run as the timer records it when it ends.
FinishedRun finished(const LocalZone& zone, std::int64_t start_local, long minutes,
                     std::optional<Preset> preset = Preset::Work,
                     StartedBy by = StartedBy::Button) {
    FinishedRun run;
    // The local time becomes an instant first, and the zone then gives back that instant with its
    // own offset. The end is counted from the UTC start, so a change of clocks during the run
    // cannot alter its length.
    run.start = zone.at(zone.instant_of(start_local));
    run.end = zone.at(run.start.utc + minutes * 60);
    run.minutes = minutes;
    run.preset = preset;
    run.started_by = by;
    return run;
}

// Three different lengths, so 25, 5 and 15 minutes each name one preset when a log is imported,
// while the 10, 30 and 40 used below name none.
const PresetMinutes kPresets = {25, 5, 15};

HistoryStore open_store() {
    auto store = HistoryStore::open(".", "stamp");
    // Throws because ASSERT_TRUE works only in functions returning void. The exception ends the
    // test before anything uses a store that did not open.
    if (!store) throw std::runtime_error("history did not open: " + store.error().detail);
    return std::move(store.value());
}

// A failed read is reported here and comes back as an empty list, so the caller's size checks fail
// too instead of reading a value that is not there.
std::vector<FinishedRun> all(HistoryStore& store) {
    auto runs = store.all_runs();
    EXPECT_TRUE(runs.ok());
    return runs.ok() ? runs.value() : std::vector<FinishedRun>{};
}

// Members are built in the order declared and destroyed in reverse: the folder and the Tokyo zone
// are in place before the LocalZone is made, and outlast it. Tokyo is at +09:00 with no change of
// clocks, so local days are plain 24-hour days unless a test sets another zone.
class HistoryStoreTest : public ::testing::Test {
protected:
    TestDir dir;
    FixedZone fixed{kTokyo};
    LocalZone zone;
};

TEST_F(HistoryStoreTest, RecordsRunsWholeAndGivesThemBackOldestFirst) {
    HistoryStore store = open_store();
    const FinishedRun later =
        finished(zone, local(2026, 12, 15, 10, 0), 25, Preset::Work, StartedBy::HotKey);
    const FinishedRun earlier =
        finished(zone, local(2026, 12, 15, 9, 0), 5, Preset::ShortBreak, StartedBy::CommandLine);
    const FinishedRun other_day =
        finished(zone, local(2026, 12, 16, 9, 0), 15, Preset::LongBreak, StartedBy::Automatic);
    FinishedRun expected[3] = {earlier, later, other_day};
    // Recorded out of order, 10:00 before 09:00, so that reading back in order of insertion would
    // fail. Each expected run takes the id the store gave it, to be compared whole with what is
    // read.
    for (FinishedRun* run : {&expected[1], &expected[0], &expected[2]}) {
        const auto id = store.record(*run);
        ASSERT_TRUE(id.ok());
        run->id = *id;
    }
    // Again from the file, as another process (an export) sees it.
    HistoryStore reader = open_store();
    EXPECT_EQ(all(reader), std::vector<FinishedRun>(expected, expected + 3));
    EXPECT_EQ(*reader.runs_on(ymd(2026, 12, 15)), std::vector<FinishedRun>(expected, expected + 2));
    // A day without runs is a successful, empty answer and not an error.
    EXPECT_TRUE(reader.runs_on(ymd(2026, 12, 17))->empty());

    // Each bad run differs from a sound one in a single field, so the refusal can only come from
    // that field. The count at the end shows that a refused run leaves no row behind.
    FinishedRun bad = earlier;
    bad.minutes = -1;
    EXPECT_EQ(store.record(bad).error().kind, HistoryError::Kind::InvalidRun);
    bad = earlier;
    bad.preset = static_cast<Preset>(7);
    EXPECT_EQ(store.record(bad).error().kind, HistoryError::Kind::InvalidRun);
    EXPECT_EQ(all(store).size(), 3u);
}

TEST_F(HistoryStoreTest, TakesOverTheLogOnceAcrossStarts) {
    std::vector<std::string> ring;
    for (int i = 0; i < 200; ++i) {
        // Five hours apart, the 200 starts reach from 1 June 09:00 to 12 July 20:00, well before
        // the September entries added later, so the order of the runs read back is known.
        const std::int64_t start = local(2026, 6, 1, 9, 0) + i * 3600 * 5;
        ring.push_back(entry(25, start, start + 25 * 60 + 1));
    }
    {
        HistoryStore first_start = open_store();
        const auto report = first_start.import_ring(ring, kPresets);
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report->added, 200);
        EXPECT_EQ(report->unreadable, 0);
    }
    {
        HistoryStore second_start = open_store();
        // A new store object has only the file to go by, so adding nothing here shows that what
        // was already taken over is known from the history itself.
        EXPECT_EQ(second_start.import_ring(ring, kPresets)->added, 0);
        EXPECT_EQ(all(second_start).size(), 200u);
    }
    // The ring wrapped: the oldest 50 entries gave way to 50 new ones.
    std::vector<std::string> wrapped(ring.begin() + 50, ring.end());
    for (int i = 0; i < 50; ++i) {
        const std::int64_t start = local(2026, 9, 1, 9, 0) + i * 3600;
        wrapped.push_back(entry(5, start, start + 5 * 60));
    }
    HistoryStore third_start = open_store();
    EXPECT_EQ(third_start.import_ring(wrapped, kPresets)->added, 50);
    const std::vector<FinishedRun> runs = all(third_start);
    ASSERT_EQ(runs.size(), 250u);
    EXPECT_EQ(runs.front().start.local(), local(2026, 6, 1, 9, 0));
    EXPECT_EQ(runs.front().end.local(), local(2026, 6, 1, 9, 25, 1));
    EXPECT_EQ(runs.back().preset, Preset::ShortBreak);
    // A log entry carries minutes and two times but not what started the run, so an imported run
    // cannot say.
    EXPECT_EQ(runs.back().started_by, StartedBy::Unknown);
}

TEST_F(HistoryStoreTest, ImportCatchesUpWithoutDuplicatingRecordedRuns) {
    HistoryStore store = open_store();
    // Recorded as they ended, and logged in the ring at the same moment.
    const FinishedRun recorded = finished(zone, local(2026, 12, 15, 9, 0), 25);
    ASSERT_TRUE(store.record(recorded).ok());
    // Finished while the history could not be written: in the ring only.
    const std::int64_t missed = local(2026, 12, 15, 10, 0);
    // The first entry matches the recorded run by its local times and is passed over. The next two
    // are added, and the last two do not parse: they are counted as unreadable without stopping
    // the import.
    const std::vector<std::string> ring = {
        entry(25, recorded.start.local(), recorded.end.local()),
        entry(5, missed, missed + 5 * 60),
        entry(30, missed + 3600, missed + 3600 + 30 * 60),  // minutes no preset has now
        "garbage",
        "",
    };
    const auto report = store.import_ring(ring, kPresets);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->added, 2);
    EXPECT_EQ(report->unreadable, 2);
    const std::vector<FinishedRun> runs = all(store);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].started_by, StartedBy::Button);  // the recorded one, not a copy
    EXPECT_EQ(runs[1].preset, Preset::ShortBreak);
    EXPECT_EQ(runs[2].preset, std::nullopt);
    EXPECT_EQ(store.import_ring(ring, kPresets)->added, 0);
}

// Two runs with the same local times (the repeated hour when clocks go back) are two runs.
TEST_F(HistoryStoreTest, EqualEntriesAreKeptAsOftenAsTheLogHasThem) {
    // Replaces the fixture's Tokyo for this test. It is declared before the store, so it is in
    // force when the store opens and until after it is closed.
    const FixedZone new_york(kNewYork);
    HistoryStore store = open_store();
    const std::string twice = "10分,2026/11/01 01:10:00,2026/11/01 01:20:00";
    // 02:30 does not exist on this day. It is read as if the clocks had not moved yet, which makes
    // the run 25 minutes long although the two texts lie 85 minutes apart, and later imports must
    // still find it by that text.
    const std::string skipped = "25分,2026/03/08 02:30:00,2026/03/08 03:55:00";
    // Held none, one and both of the two times.
    EXPECT_EQ(store.import_ring({twice}, kPresets)->added, 1);
    // The log has the equal entry twice and the history holds one, so one more is added, and the
    // skipped-hour run makes two. When the log later shows it once and the history holds two,
    // nothing is added or taken away.
    EXPECT_EQ(store.import_ring({twice, skipped, twice}, kPresets)->added, 2);
    EXPECT_EQ(store.import_ring({twice, skipped, twice}, kPresets)->added, 0);
    EXPECT_EQ(store.import_ring({twice}, kPresets)->added, 0);
    EXPECT_EQ(all(store).size(), 3u);
}

TEST_F(HistoryStoreTest, CorrectionsLastAndRemovedRunsDoNotComeBackFromTheLog) {
    HistoryStore store = open_store();
    const std::int64_t nine = local(2026, 12, 15, 9, 0);
    const std::vector<std::string> ring = {
        entry(25, nine, nine + 25 * 60),
        entry(15, nine + 3600, nine + 3600 + 15 * 60),
        entry(30, nine + 7200, nine + 7200 + 30 * 60),
    };
    ASSERT_EQ(store.import_ring(ring, kPresets)->added, 3);
    std::vector<FinishedRun> runs = all(store);

    EXPECT_TRUE(store.remove(runs[0].id).ok());
    EXPECT_TRUE(store.set_preset(runs[2].id, Preset::Work).ok());  // unknown -> work
    EXPECT_TRUE(store.set_preset(runs[1].id, std::nullopt).ok());  // and back
    EXPECT_EQ(store.remove(runs[0].id).error().kind, HistoryError::Kind::NoSuchRun);
    EXPECT_EQ(store.set_preset(999, Preset::Work).error().kind, HistoryError::Kind::NoSuchRun);
    EXPECT_EQ(store.set_preset(runs[1].id, static_cast<Preset>(4)).error().kind,
              HistoryError::Kind::InvalidRun);

    HistoryStore next_start = open_store();
    EXPECT_EQ(next_start.import_ring(ring, kPresets)->added, 0);
    runs = all(next_start);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].preset, std::nullopt);
    EXPECT_EQ(runs[1].preset, Preset::Work);
    const Totals day = next_start.summary(ymd(2026, 12, 15))->today;
    EXPECT_EQ(day, (Totals{30, 0, 15, 1}));
}

// A run carried on after its end: one run, its new end and minutes, found again by the log's
// entry for the whole; one removed meanwhile stays removed.
TEST_F(HistoryStoreTest, ARunThatWentOnIsOneRun) {
    const std::int64_t nine = local(2026, 12, 15, 9, 0);
    {
        RunHistory history(".");
        ASSERT_TRUE(history.open({}, kPresets, "s").first);
        ASSERT_TRUE(history.record(finished(zone, nine, 25)).ok());
        FinishedRun whole = finished(zone, nine, 30);
        ASSERT_TRUE(history.replace_last(whole).ok());
        const auto runs = history.store()->all_runs();
        ASSERT_EQ(runs->size(), 1u);
        EXPECT_EQ((*runs)[0].minutes, 30);
        EXPECT_EQ((*runs)[0].end, whole.end);
        EXPECT_EQ((*runs)[0].start, whole.start);
        EXPECT_EQ((*runs)[0].preset, Preset::Work);

        ASSERT_TRUE(history.store()->remove((*runs)[0].id).ok());
        EXPECT_TRUE(history.replace_last(finished(zone, nine, 35)).ok());
        EXPECT_TRUE(history.store()->all_runs()->empty()) << "removed, then brought back";
    }
    // Nothing recorded yet through this history: the whole run is recorded.
    RunHistory fresh(".");
    ASSERT_TRUE(fresh.open({}, kPresets, "s").first);
    ASSERT_TRUE(fresh.replace_last(finished(zone, nine + 3600, 40)).ok());
    EXPECT_EQ(fresh.store()->all_runs()->size(), 1u);
    HistoryStore next_start = open_store();
    EXPECT_EQ(
        next_start.import_ring({entry(40, nine + 3600, nine + 3600 + 40 * 60)}, kPresets)->added,
        0);
}

// A run carried on after its end whose whole the history never heard of (its write failed, or the
// timer was killed between the log's replacement and the history's): the log's entry is the same
// run, found by its start, not a second one; the export shows it once too. A log that kept only
// the first part adds nothing; a run removed stays removed.
TEST_F(HistoryStoreTest, TheLogsWholeOfARunCarriedOnIsThatRun) {
    const std::int64_t nine = local(2026, 12, 15, 9, 0);
    const std::string first_part = entry(25, nine, nine + 25 * 60);
    const std::string whole = entry(30, nine, nine + 30 * 60 + 1);
    FinishedRun first_run = finished(zone, nine, 25);
    FinishedRun whole_run = finished(zone, nine, 30);
    whole_run.end = zone.at(whole_run.end.utc + 1);
    struct Case {
        const char* name;
        FinishedRun held;  // what the history recorded: the first part, or the whole
        bool removed;      // the user removed it in the statistics window
        std::string log;   // what the log holds
        int added, went_on;
        std::vector<std::pair<long, std::int64_t>> runs;  // minutes and local end, afterwards
    } cases[] = {
        {"the history missed the rest", first_run, false, whole, 0, 1, {{30, nine + 1801}}},
        {"the log missed the rest", whole_run, false, first_part, 0, 0, {{30, nine + 1801}}},
        {"removed, then carried on", first_run, true, whole, 0, 0, {}},
        {"the same run, whole in both", whole_run, false, whole, 0, 0, {{30, nine + 1801}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("history.db");
        HistoryStore store = open_store();
        const std::int64_t id = *store.record(c.held);
        ASSERT_TRUE(store.set_task(id, "資料作成").ok());
        if (c.removed) {
            ASSERT_TRUE(store.remove(id).ok());
        }

        // What --export reads before the timer takes the log over is what it holds after.
        const auto before = *store.all_runs_with(read_log({c.log}, kPresets, zone).runs);
        const auto report = store.import_ring({c.log}, kPresets);
        EXPECT_EQ(report->added, c.added) << c.name;
        EXPECT_EQ(report->went_on, c.went_on) << c.name;
        const auto after = *store.all_runs();
        EXPECT_EQ(before, after) << c.name;
        std::vector<std::pair<long, std::int64_t>> runs;
        for (const FinishedRun& run : after) {
            runs.emplace_back(run.minutes, run.end.local());
            EXPECT_EQ(run.task, "資料作成") << c.name << ": the run keeps what the user gave it";
            EXPECT_EQ(run.preset, Preset::Work) << c.name;
        }
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(store.import_ring({c.log}, kPresets)->went_on, 0) << c.name << ": once";
    }
}

TEST_F(HistoryStoreTest, SummaryDailyAndMonthlyAsTheStatisticsWindowShowsThem) {
    HistoryStore store = open_store();
    // Thursday 2026-12-31 is today. The week began on Monday the 28th.
    const Date today = ymd(2026, 12, 31);
    const auto work = [&](int m, int d, int h, int mi, long minutes = 25) {
        ASSERT_TRUE(store.record(finished(zone, local(2026, m, d, h, mi), minutes)).ok());
    };
    work(11, 30, 9, 0);    // last month
    work(12, 1, 9, 0);     // month, not week
    work(12, 27, 23, 50);  // Sunday, 10 minutes then, 15 on Monday the 28th
    work(12, 28, 9, 0);
    work(12, 29, 9, 0);
    work(12, 30, 9, 0);
    work(12, 31, 9, 0);
    work(12, 31, 10, 0);
    ASSERT_TRUE(
        store.record(finished(zone, local(2026, 12, 31, 9, 25), 5, Preset::ShortBreak)).ok());
    ASSERT_TRUE(store.record(finished(zone, local(2026, 12, 31, 11, 0), 30, std::nullopt)).ok());

    const Summary s = *store.summary(today);
    EXPECT_EQ(s.today, (Totals{50, 5, 30, 2, 1}));
    EXPECT_EQ(s.week, (Totals{15 + 25 * 5, 5, 30, 5, 1}));
    EXPECT_EQ(s.month, (Totals{25 + 25 + 25 * 5, 5, 30, 7, 1}));
    EXPECT_EQ(s.streak.days, 5);  // the 27th to the 31st
    EXPECT_TRUE(s.streak.includes_today);
    // On New Year's Day with no run yet the streak holds, the month and week are new.
    const Summary next = *store.summary(ymd(2027, 1, 1));
    EXPECT_EQ(next.streak.days, 5);
    EXPECT_FALSE(next.streak.includes_today);
    EXPECT_EQ(next.month, Totals{});
    EXPECT_EQ(next.week, s.week);
    EXPECT_EQ(store.summary(ymd(2027, 1, 2))->streak.days, 0);

    const std::vector<DayTotals> week = *store.daily(today, 7);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week.front().day, ymd(2026, 12, 25));
    EXPECT_EQ(week.back().day, today);
    EXPECT_EQ(week[2].totals, (Totals{10, 0, 0, 1}));  // the 27th
    EXPECT_EQ(week[3].totals, (Totals{40, 0, 0, 1}));  // the 28th
    EXPECT_EQ(week[0].totals, Totals{});
    EXPECT_EQ(store.daily(today, 30)->size(), 30u);

    const std::vector<MonthTotals> months = *store.monthly(today, 12);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front().first_day, ymd(2026, 1, 1));
    EXPECT_EQ(months[10].totals, (Totals{25, 0, 0, 1}));
    EXPECT_EQ(months[11].totals, s.month);
    EXPECT_EQ(store.monthly(ymd(2027, 1, 1), 2)->front().totals, s.month);
}

TEST_F(HistoryStoreTest, DaysFromTheFirstRecordedOneToTodayWithEmptyDays) {
    HistoryStore store = open_store();
    EXPECT_EQ(days_csv(*store.all_days(ymd(2026, 12, 20))),
              "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,cut_"
              "short_runs,cut_short_minutes,goal_met\r\n");
    EXPECT_EQ(runs_csv(*store.all_runs()), "start,end,minutes,preset,task,ending,postponed\r\n");

    ASSERT_TRUE(store.record(finished(zone, local(2026, 12, 15, 23, 50), 25)).ok());
    ASSERT_TRUE(
        store.record(finished(zone, local(2026, 12, 18, 9, 0), 5, Preset::ShortBreak)).ok());
    ASSERT_TRUE(store.record(finished(zone, local(2026, 12, 18, 10, 0), 40, std::nullopt)).ok());
    EXPECT_EQ(days_csv(*store.all_days(ymd(2026, 12, 20))),
              "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,cut_"
              "short_runs,cut_short_minutes,goal_met\r\n"
              "2026-12-15,10,0,1,0,0,0,0,0,\r\n"
              "2026-12-16,15,0,0,0,0,0,0,0,\r\n"
              "2026-12-17,0,0,0,0,0,0,0,0,\r\n"
              "2026-12-18,0,5,0,1,0,0,0,0,\r\n"
              "2026-12-19,0,0,0,0,0,0,0,0,\r\n"
              "2026-12-20,0,0,0,0,0,0,0,0,\r\n");
    EXPECT_EQ(runs_csv(*store.all_runs()),
              "start,end,minutes,preset,task,ending,postponed\r\n"
              "2026-12-15T23:50:00+09:00,2026-12-16T00:15:00+09:00,25,1,,,0\r\n"
              "2026-12-18T09:00:00+09:00,2026-12-18T09:05:00+09:00,5,2,,taken,0\r\n"
              "2026-12-18T10:00:00+09:00,2026-12-18T10:40:00+09:00,40,,,,0\r\n");
}

// A history starts at version 0 and goes through every step; a newer one is left as it is.
TEST_F(HistoryStoreTest, NewFilesGoThroughTheStepsAndNewerOnesAreLeftAlone) {
    { HistoryStore created = open_store(); }
    const SqliteApi api;
    ASSERT_TRUE(api.ok());
    {
        // The inner scope closes this connection before the file is read below. SQLite folds the
        // -wal into the database when the last connection closes, so the bytes compared already
        // hold the new version number.
        SqliteDb db(api, "history.db");
        SqliteStatement version(db, "SELECT version FROM schema_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.integer(0), kHistorySchemaVersion);
        EXPECT_FALSE(version.step());
        SqliteStatement mode(db, "PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        // WAL mode is stored in the database file, so this separate connection sees what the store
        // set.
        EXPECT_EQ(mode.text(0), "wal");
        db.exec(("UPDATE schema_version SET version = " + std::to_string(kHistorySchemaVersion + 1))
                    .c_str());
    }
    const std::string before = read_file("history.db");
    const auto newer = HistoryStore::open(".", "stamp");
    ASSERT_FALSE(newer.ok());
    EXPECT_EQ(newer.error().kind, HistoryError::Kind::NewerVersion);
    EXPECT_EQ(newer.error().path, "./history.db");
    // Compared as a bool so that a failure does not print the whole database.
    EXPECT_TRUE(read_file("history.db") == before) << "changed";
}

}  // namespace
