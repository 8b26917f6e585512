// The export reads a folder's history as it stands, while a timer may be writing it, and never
// creates, changes or sets aside anything there: every case leaves the folder exactly as it was.
#include "history_export.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "fixed_zone.h"
#include "history_schema.h"
#include "history_store.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

// Every name in the folder with its kind, size, inode and times: anything made, removed or
// written shows.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        entries[entry.path().filename()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
            std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_nsec);
    }
    return entries;
}

std::int64_t tokyo(int y, int mo, int d, int h, int mi, int s = 0) {
    return Date::from_ymd(y, mo, d).local_midnight() + h * 3600 + mi * 60 + s - 9 * 3600;
}

FinishedRun run(std::int64_t start_utc, long minutes, std::optional<Preset> preset,
                std::string task = {}) {
    FinishedRun r;
    r.task = std::move(task);
    r.start = {start_utc, 9 * 3600};
    r.end = {start_utc + minutes * 60 + 1, 9 * 3600};
    r.minutes = minutes;
    r.preset = preset;
    r.started_by = StartedBy::Button;
    return r;
}

// The runs of the small history: two days, a day between them without runs, one unknown run; the
// work runs' tasks hold what a CSV must quote, one as a spreadsheet formula would begin.
void record_runs(HistoryStore& store) {
    for (const FinishedRun& r :
         {run(tokyo(2026, 12, 13, 9, 0), 25, Preset::Work, "資料作成, 第2版"),
          run(tokyo(2026, 12, 13, 9, 30), 5, Preset::ShortBreak),
          run(tokyo(2026, 12, 15, 23, 50), 20, Preset::Work, "=HYPERLINK(\"x\")"),
          run(tokyo(2026, 12, 15, 8, 0), 15, std::nullopt)}) {
        ASSERT_TRUE(store.record(r));
    }
}

const std::string kRunsCsv =
    "start,end,minutes,preset,task,ending,postponed\r\n"
    "2026-12-13T09:00:00+09:00,2026-12-13T09:25:01+09:00,25,1,\"資料作成, 第2版\",,0\r\n"
    "2026-12-13T09:30:00+09:00,2026-12-13T09:35:01+09:00,5,2,,taken,0\r\n"
    "2026-12-15T08:00:00+09:00,2026-12-15T08:15:01+09:00,15,,,,0\r\n"
    "2026-12-15T23:50:00+09:00,2026-12-16T00:10:01+09:00,20,1,\"=HYPERLINK(\"\"x\"\")\",,0\r\n";
// Up to "today", the 17th; the run across midnight counts its minutes on both days.
const std::string kDaysCsv =
    "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,cut_short_"
    "runs,cut_short_minutes,goal_met\r\n"
    "2026-12-13,25,5,1,1,0,0,0,0,\r\n"
    "2026-12-14,0,0,0,0,0,0,0,0,\r\n"
    "2026-12-15,10,0,1,0,0,0,0,0,\r\n"
    "2026-12-16,10,0,0,0,0,0,0,0,\r\n"
    "2026-12-17,0,0,0,0,0,0,0,0,\r\n";
// Every work run whole, the most work first; the formula as it was typed.
const std::string kTasksCsv =
    "task,work_minutes,work_runs\r\n"
    "\"資料作成, 第2版\",25,1\r\n"
    "\"=HYPERLINK(\"\"x\"\")\",20,1\r\n";

const auto kNow = std::chrono::system_clock::from_time_t(tokyo(2026, 12, 17, 12, 0));

struct Case {
    const char* name;
    std::function<void()> make;  // in the test's folder
    std::optional<HistoryError::Kind> refused;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HistoryExport : public ::testing::TestWithParam<Case> {
protected:
    TestDir dir;
    FixedZone zone{kTokyo};
};

TEST_P(HistoryExport, ReadsWhatIsThereAndChangesNothing) {
    const Case& c = GetParam();
    c.make();
    const auto before = snapshot(dir.path());
    const std::map<ExportKind, std::string> expected = {
        {ExportKind::Runs, kRunsCsv}, {ExportKind::Days, kDaysCsv}, {ExportKind::Tasks, kTasksCsv}};
    for (const auto& [kind, text] : expected) {
        const auto csv = export_history(dir.path(), kind, kNow);
        if (c.refused) {
            ASSERT_FALSE(csv.ok());
            EXPECT_EQ(csv.error().kind, *c.refused) << csv.error().detail;
            EXPECT_EQ(csv.error().path, dir.path() + "/history.db");
        } else {
            ASSERT_TRUE(csv.ok()) << csv.error().detail;
            EXPECT_EQ(*csv, text);
        }
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A history as the timer leaves it when it ends: its side files folded into it.
void closed_history() {
    auto store = HistoryStore::open(".", "made");
    ASSERT_TRUE(store);
    record_runs(*store);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryExport,
    ::testing::Values(
        Case{"nothing_there", [] {}, HistoryError::Kind::Missing},
        Case{"a_folder", [] { fs::create_directory("history.db"); }, HistoryError::Kind::NotAFile},
        // Nothing there to read: no history, not a question of permissions.
        Case{"a_link_to_nowhere",
             [] { fs::create_symlink("/nonexistent-folder/history.db", "history.db"); },
             HistoryError::Kind::Missing},
        Case{"an_empty_file", [] { write_file("history.db", ""); }, HistoryError::Kind::Missing},
        Case{"not_a_database", [] { write_file("history.db", std::string(8192, 'x')); },
             HistoryError::Kind::Broken},
        Case{"another_database",
             [] {
                 SqliteApi api;
                 SqliteDb db(api, "history.db");
                 db.exec("CREATE TABLE notes (text TEXT)");
             },
             HistoryError::Kind::Broken},
        Case{"a_newer_history",
             [] {
                 closed_history();
                 SqliteApi api;
                 SqliteDb db(api, "history.db");
                 db.exec("UPDATE schema_version SET version = 99");
             },
             HistoryError::Kind::NewerVersion},
        Case{"a_closed_history", closed_history, std::nullopt},
        Case{"a_read_only_history",
             [] {
                 closed_history();
                 fs::permissions("history.db", fs::perms::owner_read);
             },
             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// While the timer runs, its latest runs are in its -wal only: the export reads them there.
TEST(HistoryExportBesideTheTimer, SeesRunsTheTimerHasNotFoldedIn) {
    TestDir dir;
    FixedZone zone{kTokyo};
    auto timer = HistoryStore::open(".", "made");
    ASSERT_TRUE(timer);
    record_runs(*timer);
    ASSERT_TRUE(fs::exists("history.db-wal"));
    const auto before = snapshot(dir.path());
    const auto csv = export_history(dir.path(), ExportKind::Runs, kNow);
    ASSERT_TRUE(csv.ok()) << csv.error().detail;
    EXPECT_EQ(*csv, kRunsCsv);
    // The timer goes on writing meanwhile.
    EXPECT_TRUE(timer->record(run(tokyo(2026, 12, 17, 9, 0), 25, Preset::Work)));
    const auto later = export_history(dir.path(), ExportKind::Days, kNow);
    ASSERT_TRUE(later.ok());
    EXPECT_NE(later->find("2026-12-17,25,0,1"), std::string::npos) << *later;
    EXPECT_EQ(snapshot(dir.path()).count("history.db.broken-made"), 0u);
    EXPECT_EQ(snapshot(dir.path()).size(), before.size());
}

// The timer takes the log over only when it first needs its history; until then the export
// reads the log's runs the history lacks, and still changes nothing.
struct LogCase {
    const char* name;
    std::function<void()> make_history;  // nothing: no history.db
    std::vector<std::string> log;
    std::string runs_csv;
    std::string tasks_csv;  // the work without a task, as the log has none
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class ExportBeforeTheHistoryOpens : public ::testing::TestWithParam<LogCase> {
protected:
    TestDir dir;
    FixedZone zone{kTokyo};
};

const std::string kLogA = "25分,2026/12/13 09:00:00,2026/12/13 09:25:01";
const std::string kLogB = "5分,2026/12/13 09:30:00,2026/12/13 09:35:01";
const std::string kLogC = "25分,2026/12/15 23:50:00,2026/12/16 00:15:01";
const std::string kCsvA = "2026-12-13T09:00:00+09:00,2026-12-13T09:25:01+09:00,25,1,,,0\r\n";
const std::string kCsvC = "2026-12-15T23:50:00+09:00,2026-12-16T00:15:01+09:00,25,1,,,0\r\n";
const std::string kHeader = "start,end,minutes,preset,task,ending,postponed\r\n";

void history_of(const std::vector<FinishedRun>& runs, bool remove_last = false) {
    auto store = HistoryStore::open(".", "made");
    ASSERT_TRUE(store);
    std::int64_t last = 0;
    for (const FinishedRun& r : runs) last = *store->record(r);
    if (remove_last) {
        ASSERT_TRUE(store->remove(last).ok());
    }
}

TEST_P(ExportBeforeTheHistoryOpens, HoldsTheLogsRunsOnce) {
    const LogCase& c = GetParam();
    std::string config = "[button]\nbtn1_time = 25\nbtn2_time = 5\nbtn3_time = 15\n[timer_log]\n";
    for (std::size_t i = 0; i < c.log.size(); ++i)
        config += "log" + std::to_string(i + 1) + " = " + c.log[i] + "\n";
    write_file("config.ini", config);
    if (c.make_history) c.make_history();
    const auto before = snapshot(dir.path());
    const auto runs = export_history(dir.path(), ExportKind::Runs, kNow);
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_EQ(*runs, kHeader + c.runs_csv);
    const auto days = export_history(dir.path(), ExportKind::Days, kNow);
    ASSERT_TRUE(days.ok()) << days.error().detail;
    EXPECT_NE(days->find("\r\n2026-12-13,"), std::string::npos) << *days;
    const auto tasks = export_history(dir.path(), ExportKind::Tasks, kNow);
    ASSERT_TRUE(tasks.ok()) << tasks.error().detail;
    EXPECT_EQ(*tasks, "task,work_minutes,work_runs\r\n" + c.tasks_csv);
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportBeforeTheHistoryOpens,
    ::testing::Values(
        LogCase{"log_alone", nullptr, {kLogC, kLogA}, kCsvA + kCsvC, ",50,2\r\n"},
        LogCase{"history_and_log",
                [] { history_of({run(tokyo(2026, 12, 13, 9, 0), 25, Preset::Work)}); },
                {kLogA, kLogC},
                kCsvA + kCsvC,
                ",50,2\r\n"},
        LogCase{"a_removed_run_stays_removed",
                [] {
                    history_of({run(tokyo(2026, 12, 13, 9, 0), 25, Preset::Work),
                                run(tokyo(2026, 12, 13, 9, 30), 5, Preset::ShortBreak)},
                               true);
                },
                {kLogA, kLogB, kLogC},
                kCsvA + kCsvC,
                ",50,2\r\n"},
        LogCase{"an_entry_the_log_has_twice",
                [] { history_of({run(tokyo(2026, 12, 13, 9, 0), 25, Preset::Work)}); },
                {kLogA, kLogA, kLogC},
                kCsvA + kCsvA + kCsvC,
                ",75,3\r\n"},
        LogCase{"a_history_file_made_but_never_begun",
                [] { write_file("history.db", ""); },
                {kLogA},
                kCsvA,
                ",25,1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
