// The tasks in the history: a history.db of the layout before there were tasks (made by that
// version of the timer: a log taken over, runs recorded, one removed) brought up to date with
// every run kept and none of them with a task, read as it is by the export; tasks recorded,
// corrected and read back, the recent ones, and the work per task.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fixed_zone.h"
#include "history_csv.h"
#include "history_export.h"
#include "history_schema.h"
#include "history_store.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kVersionOne = SOURCE_DIR "/tests/headless/fixtures/history-v1.db";

// Every run of the older file, as it was recorded: start, minutes, preset, how it was started.
const char* const kOlderRuns[] = {
    "2026-12-14T09:00:00+09:00 25 1 0",  // the log it took over
    "2026-12-14T09:25:05+09:00 5 2 0",
    "2026-12-14T13:00:00+09:00 40 - 0",  // minutes of no preset
    "2026-12-15T09:00:00+09:00 25 1 1", "2026-12-15T09:25:00+09:00 5 2 5",
    "2026-12-15T09:31:00+09:00 25 1 2", "2026-12-15T23:50:00+09:00 25 1 3",
    "2026-12-16T10:00:00+09:00 15 3 4",
};
// The log the older timer took over; the third entry's run was removed since.
const std::vector<std::string> kOlderLog = {
    "25分,2026/12/14 09:00:00,2026/12/14 09:25:01",
    "5分,2026/12/14 09:25:05,2026/12/14 09:30:06",
    "25分,2026/12/14 09:31:00,2026/12/14 09:56:01",
    "40分,2026/12/14 13:00:00,2026/12/14 13:40:01",
};

std::string described(const FinishedRun& run) {
    return iso_local_time(run.start) + " " + std::to_string(run.minutes) + " " +
           (run.preset ? std::to_string(preset_number(*run.preset)) : "-") + " " +
           std::to_string(static_cast<int>(run.started_by));
}

// Immutable reads the file alone; ReadOnly also what a timer that has it open holds in its -wal.
std::int64_t file_version(const std::string& path, SqliteAccess access = SqliteAccess::Immutable) {
    const SqliteApi api;
    SqliteDb db(api, path, access);
    SqliteStatement version(db, "SELECT version FROM schema_version");
    return version.step() ? version.integer(0) : -1;
}

class HistoryTasks : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kVersionOne, "history.db");
        fs::permissions("history.db", fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(file_version("history.db"), 1) << "the fixture is no longer the older layout";
    }
    HistoryStore open_store() {
        auto store = HistoryStore::open(".", "stamp");
        if (!store) throw std::runtime_error("history did not open: " + store.error().detail);
        return std::move(store.value());
    }

    TestDir dir;
    FixedZone fixed{kTokyo};
    LocalZone zone;
};

TEST_F(HistoryTasks, AnOlderHistoryKeepsEveryRunWithoutATask) {
    HistoryStore store = open_store();
    EXPECT_FALSE(store.take_set_aside_path()) << "an older history is no damaged one";
    EXPECT_EQ(file_version("history.db", SqliteAccess::ReadOnly), kHistorySchemaVersion);
    const auto runs = store.all_runs();
    ASSERT_TRUE(runs.ok());
    std::vector<std::string> shown;
    for (const FinishedRun& run : *runs) {
        shown.push_back(described(run));
        EXPECT_EQ(run.task, "") << described(run);
    }
    EXPECT_EQ(shown, std::vector<std::string>(std::begin(kOlderRuns), std::end(kOlderRuns)));
    // The removed run stays removed; the rest of the log is known.
    EXPECT_EQ(store.import_ring(kOlderLog, {25, 5, 15})->added, 0);
    EXPECT_EQ(store.all_runs()->size(), std::size(kOlderRuns));
    EXPECT_TRUE(store.recent_tasks(6)->empty());
    {
        const SqliteApi api;
        SqliteDb db(api, "history.db", SqliteAccess::ReadOnly);
        SqliteStatement none(db, "SELECT count(*) FROM runs WHERE task IS NULL");
        ASSERT_TRUE(none.step());
        EXPECT_EQ(none.integer(0), static_cast<std::int64_t>(std::size(kOlderRuns)))
            << "old rows hold NULL, not an empty text";
    }

    // New runs take a task, old ones can be given one.
    FinishedRun run;
    run.start = zone.at(zone.instant_of(Date::from_ymd(2026, 12, 17).local_midnight() + 9 * 3600));
    run.end = zone.at(run.start.utc + 25 * 60 + 1);
    run.minutes = 25;
    run.preset = Preset::Work;
    run.started_by = StartedBy::Button;
    run.task = "資料作成";
    ASSERT_TRUE(store.record(run).ok());
    const std::int64_t first = runs->front().id;
    EXPECT_TRUE(store.set_task(first, "見直し").ok());
    const auto later = store.all_runs();
    EXPECT_EQ(later->front().task, "見直し");
    EXPECT_EQ(later->back().task, "資料作成");
    EXPECT_EQ(*store.recent_tasks(6), (std::vector<std::string>{"資料作成", "見直し"}));

    // Still the same history when the timer opens it again.
    HistoryStore again = open_store();
    EXPECT_EQ(again.all_runs()->size(), std::size(kOlderRuns) + 1);
    EXPECT_EQ(again.all_runs()->front().task, "見直し");
}

// The export reads an older history as it is, before any timer has brought it up to date, and
// leaves it as it was.
TEST_F(HistoryTasks, TheExportReadsAnOlderHistoryWithoutChangingIt) {
    struct stat before {};
    ::stat("history.db", &before);
    const auto now = std::chrono::system_clock::from_time_t(
        Date::from_ymd(2026, 12, 17).local_midnight() - 9 * 3600);
    const auto runs = export_history(dir.path(), ExportKind::Runs, now);
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_EQ(runs->rfind("start,end,minutes,preset,task,ending,postponed\r\n"
                          "2026-12-14T09:00:00+09:00,2026-12-14T09:25:01+09:00,25,1,,,0\r\n",
                          0),
              0u)
        << *runs;
    EXPECT_EQ(std::count(runs->begin(), runs->end(), '\n'), 1 + std::size(kOlderRuns));
    const auto tasks = export_history(dir.path(), ExportKind::Tasks, now);
    ASSERT_TRUE(tasks.ok()) << tasks.error().detail;
    EXPECT_EQ(*tasks, "task,work_minutes,work_runs\r\n,100,4\r\n");
    EXPECT_EQ(file_version("history.db"), 1);
    struct stat after {};
    ::stat("history.db", &after);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_FALSE(fs::exists("history.db-wal"));
}

TEST_F(HistoryTasks, ATaskIsKeptAsTheTimerKeepsIt) {
    HistoryStore store = open_store();
    const std::int64_t id = store.all_runs()->front().id;
    for (const std::string& refused : {std::string(51, 'x'), std::string(" padded "),
                                       std::string("two\nlines"), std::string("\xff")}) {
        const auto failed = store.set_task(id, refused);
        ASSERT_FALSE(failed.ok()) << refused;
        EXPECT_EQ(failed.error().kind, HistoryError::Kind::InvalidRun);
    }
    EXPECT_EQ(store.all_runs()->front().task, "");
    EXPECT_EQ(store.set_task(987654, "x").error().kind, HistoryError::Kind::NoSuchRun);
    // Cleared again: NULL, as a run that never had one.
    EXPECT_TRUE(store.set_task(id, "a").ok());
    EXPECT_TRUE(store.set_task(id, "").ok());
    EXPECT_TRUE(store.recent_tasks(6)->empty());
}

// The work per task over days follows the day rules: minutes on the days they were spent, a run
// on the day it started; work alone counts; no task is one row, last.
TEST_F(HistoryTasks, WorkPerTaskFollowsTheDays) {
    HistoryStore store = open_store();
    const auto runs = *store.all_runs();
    // 09:00 on the 15th, and the run across midnight.
    ASSERT_TRUE(store.set_task(runs[3].id, "B").ok());
    ASSERT_TRUE(store.set_task(runs[6].id, "A").ok());
    // A break given a task counts for none.
    ASSERT_TRUE(store.set_task(runs[4].id, "B").ok());
    EXPECT_EQ(*store.tasks_between(Date::from_ymd(2026, 12, 15), Date::from_ymd(2026, 12, 15)),
              (std::vector<TaskTotals>{{"B", 25, 1}, {"A", 10, 1}, {"", 25, 1}}));
    EXPECT_EQ(*store.tasks_between(Date::from_ymd(2026, 12, 16), Date::from_ymd(2026, 12, 16)),
              (std::vector<TaskTotals>{{"A", 15, 0}}));
    EXPECT_EQ(*store.all_tasks(),
              (std::vector<TaskTotals>{{"A", 25, 1}, {"B", 25, 1}, {"", 50, 2}}));
    EXPECT_TRUE(
        store.tasks_between(Date::from_ymd(2026, 12, 20), Date::from_ymd(2026, 12, 19))->empty());
    EXPECT_EQ(*store.recent_tasks(1), std::vector<std::string>{"A"});
    EXPECT_EQ(*store.recent_tasks(6), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
