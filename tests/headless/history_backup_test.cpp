// The history's daily copy: made once a day through SQLite's backup, a step at a time with the
// runs recorded meanwhile copied along, the newest seven kept, each as private as the history;
// where it cannot be made (a read-only folder, a full disk) nothing is left of it, the history
// goes on, and the next day tries again; a reader makes none. The days are given, never the
// clock's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "fixed_zone.h"
#include "history_copies.h"
#include "history_export.h"
#include "in_child.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

const Date kDay = Date::from_ymd(2026, 12, 15);

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in the folder that hold part.
std::set<std::string> names_like(const std::string& folder, const std::string& part) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.find(part) != std::string::npos) names.insert(name);
    }
    return names;
}

class DailyCopy : public ::testing::Test {
protected:
    TestDir dir;
    FixedZone zone{kTokyo};
};

TEST_F(DailyCopy, IsMadeOnceADayWithTheRunsRecordedWhileItWasMade) {
    {
        auto store = HistoryStore::open(".", "s");
        ASSERT_TRUE(store.ok()) << store.error().detail;
        ASSERT_EQ(store->import_ring(log_runs(0, 19), kCopyPresets)->added, 20);
        const auto first = store->back_up(kDay, 1);
        ASSERT_TRUE(first.ok()) << first.error().detail;
        ASSERT_EQ(*first, BackupStep::Copying);
        EXPECT_FALSE(fs::exists("history.db.backup-2026-12-15")) << "named before it is whole";
        // A run recorded between two steps goes into the copy too.
        ASSERT_EQ(store->import_ring(log_runs(0, 20), kCopyPresets)->added, 1);
        EXPECT_EQ(copy_to_the_end(*store, kDay), BackupStep::Made);
        EXPECT_EQ(runs_in("history.db.backup-2026-12-15"), 21);
        EXPECT_EQ(names_like(".", ".partial"), std::set<std::string>{});

        // Not twice the same day, even after more runs.
        ASSERT_EQ(store->import_ring(log_runs(0, 21), kCopyPresets)->added, 1);
        EXPECT_EQ(*store->back_up(kDay), BackupStep::NotDue);
    }
    // Nor by the next start that day: the day's copy stands.
    auto again = HistoryStore::open(".", "s");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again->back_up(kDay), BackupStep::NotDue);
    EXPECT_EQ(runs_in("history.db.backup-2026-12-15"), 21);
    // The next day has its own, of what the history holds then.
    EXPECT_EQ(copy_to_the_end(*again, kDay.plus_days(1), 1000), BackupStep::Made);
    EXPECT_EQ(runs_in("history.db.backup-2026-12-16"), 22);
    EXPECT_EQ(*again->back_up(kDay.plus_days(1)), BackupStep::NotDue);
}

// Only copies count, and only the newest seven stay; what a copy cut short left goes, and what
// is not a copy by its name or kind is left alone.
TEST_F(DailyCopy, TheNewestSevenAreKept) {
    fs::create_directory("history.db.backup-2026-01-01");
    write_file("history.db.backup-notes", "mine");
    write_file("history.db.backup-2026-02-30", "not a date");
    fs::create_symlink("elsewhere.db", "history.db.backup-2026-01-02");
    write_file("history.db.backup-2026-11-30.partial", "cut short");
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    ASSERT_EQ(store->import_ring(log_runs(0, 4), kCopyPresets)->added, 5);
    // Copies are counted, not days: a day without one takes no place.
    for (const int day : {0, 1, 3, 4, 5, 8, 9, 10, 12, 13})
        ASSERT_EQ(copy_to_the_end(*store, kDay.plus_days(day)), BackupStep::Made) << day;
    EXPECT_EQ(names_like(".", ".backup-"),
              (std::set<std::string>{"history.db.backup-2026-01-01", "history.db.backup-2026-01-02",
                                     "history.db.backup-2026-02-30", "history.db.backup-notes",
                                     "history.db.backup-2026-12-19", "history.db.backup-2026-12-20",
                                     "history.db.backup-2026-12-23", "history.db.backup-2026-12-24",
                                     "history.db.backup-2026-12-25", "history.db.backup-2026-12-27",
                                     "history.db.backup-2026-12-28"}));
    EXPECT_TRUE(fs::is_directory("history.db.backup-2026-01-01"));
    EXPECT_EQ(read_file("history.db.backup-notes"), "mine");
}

struct CopyMode {
    const char* name;
    mode_t history;
    mode_t umask;
};

void PrintTo(const CopyMode& c, std::ostream* os) { *os << c.name; }

class DailyCopyMode : public DailyCopy, public ::testing::WithParamInterface<CopyMode> {};

// The history's own mode, whatever the umask, from the first byte written to the last.
TEST_P(DailyCopyMode, IsTheHistorysFromTheStart) {
    const CopyMode& c = GetParam();
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    ASSERT_EQ(store->import_ring(log_runs(0, 9), kCopyPresets)->added, 10);
    ASSERT_EQ(::chmod("history.db", c.history), 0);
    const mode_t umask_before = ::umask(c.umask);
    EXPECT_EQ(*store->back_up(kDay, 1), BackupStep::Copying);
    EXPECT_EQ(mode_of("history.db.backup-2026-12-15.partial"), c.history);
    EXPECT_EQ(copy_to_the_end(*store, kDay), BackupStep::Made);
    EXPECT_EQ(mode_of("history.db.backup-2026-12-15"), c.history);
    ::umask(umask_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyCopyMode,
                         ::testing::Values(CopyMode{"private", 0600, 022},
                                           CopyMode{"group_readable_under_a_strict_umask", 0640,
                                                    077},
                                           CopyMode{"readable_by_all", 0644, 077},
                                           CopyMode{"private_under_an_open_umask", 0600, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the copy cannot be made, the history is as it was and goes on; no second try that day.
void cannot_copy_then_the_next_day_can(HistoryStore& store, const std::function<void()>& block,
                                       const std::function<void()>& unblock) {
    block();
    BackupStep step = BackupStep::Copying;
    std::optional<HistoryError> error;
    while (step == BackupStep::Copying && !error) {
        const auto done = store.back_up(kDay, 4);
        if (done.ok()) {
            step = *done;
        } else {
            error = done.error();
        }
    }
    ASSERT_TRUE(error) << "a copy was made";
    EXPECT_EQ(error->path, fs::current_path().string() + "/history.db.backup-2026-12-15");
    unblock();
    EXPECT_EQ(names_like(".", ".backup-"), std::set<std::string>{}) << "left behind";
    const auto runs = store.all_runs();
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_EQ(runs->size(), 300u);
    EXPECT_EQ(store.import_ring(log_runs(0, 300), kCopyPresets)->added, 1);
    EXPECT_EQ(*store.back_up(kDay), BackupStep::NotDue);
    EXPECT_EQ(copy_to_the_end(store, kDay.plus_days(1), 1000), BackupStep::Made);
    EXPECT_EQ(runs_in("history.db.backup-2026-12-16"), 301);
}

TEST_F(DailyCopy, AReadOnlyFolderGetsNoneAndTheNextDayTriesAgain) {
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_TRUE(passes_in_child(
        [&] {
            ASSERT_EQ(::mkdir("folder", 0755), 0);
            ASSERT_EQ(::chdir("folder"), 0);
            auto store = HistoryStore::open(fs::current_path(), "s");
            ASSERT_TRUE(store.ok()) << store.error().detail;
            ASSERT_EQ(store->import_ring(log_runs(0, 299), kCopyPresets)->added, 300);
            cannot_copy_then_the_next_day_can(
                *store, [] { ::chmod(".", 0555); }, [] { ::chmod(".", 0755); });
        },
        Privileges::Drop));
}

// The disk fills while the copy is made: no file may grow past a few pages.
TEST_F(DailyCopy, AFullDiskGetsNoneAndTheNextDayTriesAgain) {
    EXPECT_TRUE(passes_in_child([&] {
        auto store = HistoryStore::open(fs::current_path(), "s");
        ASSERT_TRUE(store.ok());
        ASSERT_EQ(store->import_ring(log_runs(0, 299), kCopyPresets)->added, 300);
        ASSERT_GT(fs::file_size("history.db-wal"), 5u * 4096);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_IGN);
        cannot_copy_then_the_next_day_can(
            *store,
            [&] {
                const rlimit full{5 * 4096, saved.rlim_max};
                ::setrlimit(RLIMIT_FSIZE, &full);
            },
            [&] { ::setrlimit(RLIMIT_FSIZE, &saved); });
    }));
}

// The export and any other reader make no copy and restore nothing, even where a timer would.
TEST_F(DailyCopy, AReaderMakesNoneAndRestoresNothing) {
    {
        auto store = HistoryStore::open(".", "s");
        ASSERT_TRUE(store.ok());
        ASSERT_EQ(store->import_ring(log_runs(0, 9), kCopyPresets)->added, 10);
    }
    const auto names = [] { return names_like(".", "history.db"); };
    const std::set<std::string> before = names();
    auto reader = HistoryStore::open_for_reading(".");
    ASSERT_TRUE(reader.ok());
    const auto refused = reader->back_up(kDay);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, HistoryError::Kind::ReadOnly);
    const auto now = std::chrono::system_clock::from_time_t(kDay.local_midnight() + 3600);
    ASSERT_TRUE(export_history(".", ExportKind::Runs, now).ok());
    EXPECT_EQ(names(), before);

    // Damaged, with a good copy beside it: the export says so and leaves both where they are.
    {
        auto store = HistoryStore::open(".", "s");
        ASSERT_EQ(copy_to_the_end(*store, kDay), BackupStep::Made);
    }
    overwrite_pages("history.db");
    const std::string damaged = read_file("history.db");
    const std::set<std::string> with_copy = names();
    const auto csv = export_history(".", ExportKind::Runs, now);
    ASSERT_FALSE(csv.ok());
    EXPECT_EQ(csv.error().kind, HistoryError::Kind::Broken);
    EXPECT_EQ(names(), with_copy);
    EXPECT_TRUE(read_file("history.db") == damaged);
}

}  // namespace
