// What may stand at history.db instead of a good history: something that is not a database or a
// damaged one is set aside and a new history started; what is not a file, may not be written or
// comes from a newer version is left exactly as it is, and the history is off for the run.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "fixed_zone.h"
#include "history_store.h"
#include "in_child.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

const PresetMinutes kPresets = {25, 5, 15};

std::vector<std::string> ring_of(int count) {
    std::vector<std::string> ring;
    for (int i = 0; i < count; ++i) {
        const Date d = Date::from_ymd(2020, 1, 1).plus_days(i);
        char text[64];
        std::snprintf(text, sizeof text, "25分,%04d/%02d/%02d 09:00:00,%04d/%02d/%02d 09:25:00",
                      d.year(), d.month(), d.day(), d.year(), d.month(), d.day());
        ring.push_back(text);
    }
    return ring;
}

// A good history of count runs, its side files folded in (as the timer leaves it on exit).
void make_history(int count) {
    auto store = HistoryStore::open(".", "first");
    ASSERT_TRUE(store.ok());
    ASSERT_EQ(store->import_ring(ring_of(count), kPresets)->added, count);
}

// Every name in the folder with its kind, size, inode and link target: anything created,
// removed, replaced or written shows.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        ::lstat((folder + "/" + name).c_str(), &st);
        char target[512] = {};
        if (S_ISLNK(st.st_mode)) (void)!::readlink((folder + "/" + name).c_str(), target, 511);
        entries[name] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                        std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
                        target;
    }
    ::closedir(dir);
    return entries;
}

// Overwrites pages of history.db from the third on, length bytes of them.
void corrupt_pages(off_t length = 8192) {
    const int fd = ::open("history.db", O_WRONLY);
    const std::string garbage(static_cast<std::size_t>(length), '\x5a');
    ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), 8192), length);
    ::close(fd);
}

struct Damage {
    const char* name;
    std::function<void()> make;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedHistory : public ::testing::TestWithParam<Damage> {};

// Set aside whole, side files with it; the new history is filled from the log at once.
TEST_P(DamagedHistory, IsSetAsideAndANewOneStarted) {
    TestDir dir;
    GetParam().make();
    const std::string damaged = read_file("history.db");
    auto store = HistoryStore::open(".", "20261215-093000");
    ASSERT_TRUE(store.ok()) << store.error().detail;
    EXPECT_EQ(store->take_set_aside_path(), "./history.db.broken-20261215-093000");
    EXPECT_EQ(store->take_set_aside_path(), std::nullopt);  // told once
    EXPECT_TRUE(read_file("history.db.broken-20261215-093000") == damaged) << "not set aside whole";
    EXPECT_EQ(store->import_ring(ring_of(3), kPresets)->added, 3);
    EXPECT_EQ(store->all_runs()->size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHistory,
    ::testing::Values(
        Damage{"text", [] { write_file("history.db", std::string(3000, 'x') + "\n"); }},
        Damage{"zeros", [] { write_file("history.db", std::string(8192, '\0')); }},
        Damage{"truncated",
               [] {
                   make_history(2000);
                   struct stat st {};
                   ::stat("history.db", &st);
                   ASSERT_GT(st.st_size, 3 * 4096);
                   ::truncate("history.db", st.st_size / 2);
               }},
        Damage{"overwritten_pages",
               [] {
                   make_history(2000);
                   corrupt_pages();
               }},
        Damage{"another_programs_database",
               [] {
                   const SqliteApi api;
                   SqliteDb db(api, "history.db");
                   db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')");
               }},
        // No step leads from a version below the first: read as a damaged history, never as an
        // index before the steps.
        Damage{"negative_version",
               [] {
                   const SqliteApi api;
                   SqliteDb db(api, "history.db");
                   db.exec(
                       "CREATE TABLE schema_version(version INTEGER NOT NULL);"
                       "INSERT INTO schema_version VALUES(-1)");
               }},
        Damage{"negative_version_of_a_history",
               [] {
                   make_history(5);
                   const SqliteApi api;
                   SqliteDb(api, "history.db")
                       .exec("UPDATE schema_version SET version = -9223372036854775808");
               }}),
    [](const auto& info) { return info.param.name; });

// Leaves history.db-wal holding a committed run, as a killed timer does.
void leave_wal_behind() {
    const SqliteApi api;
    SqliteDb db(api, "history.db");
    db.exec(
        "PRAGMA wal_autocheckpoint = 0;"
        "INSERT INTO runs (start_utc, start_offset, end_utc, end_offset, minutes, preset,"
        " started_by) VALUES (1, 0, 2, 0, 25, 1, 1)");
    db.keep_wal_on_close();
}

// The -wal belongs to the damaged file: it goes with the copy, untouched, and is not replayed
// into the new history.
TEST(DamagedHistory, SideFilesGoWithTheCopyAndAreNotReplayedIntoTheNewOne) {
    TestDir dir;
    make_history(2000);
    leave_wal_behind();
    corrupt_pages();
    const std::string wal = read_file("history.db-wal");
    ASSERT_GT(wal.size(), 4096u);
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    ASSERT_EQ(store->take_set_aside_path(), "./history.db.broken-s");
    EXPECT_TRUE(read_file("history.db.broken-s-wal") == wal) << "the -wal did not go whole";
    EXPECT_EQ(store->all_runs()->size(), 0u);
}

TEST(DamagedHistory, SecondSetAsideInTheSameSecondGetsItsOwnName) {
    TestDir dir;
    write_file("history.db", "not a database");
    ASSERT_EQ(HistoryStore::open(".", "s")->take_set_aside_path(), "./history.db.broken-s");
    write_file("history.db", "again not a database");
    ASSERT_EQ(HistoryStore::open(".", "s")->take_set_aside_path(), "./history.db.broken-s-2");
    EXPECT_EQ(read_file("history.db.broken-s"), "not a database");
}

// An empty file is an empty database, not a damaged one.
TEST(DamagedHistory, AnEmptyFileIsANewHistory) {
    TestDir dir;
    write_file("history.db", "");
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(store->take_set_aside_path(), std::nullopt);
    EXPECT_EQ(store->import_ring(ring_of(2), kPresets)->added, 2);
}

// A -wal left beside a history.db that is gone belonged to that file: not replayed into the new
// one (SQLite drops side files beside an empty database).
TEST(DamagedHistory, OrphanedSideFilesAreNotReplayed) {
    TestDir dir;
    make_history(50);
    leave_wal_behind();
    ::unlink("history.db");
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok()) << store.error().detail;
    EXPECT_EQ(store->take_set_aside_path(), std::nullopt);
    EXPECT_EQ(store->all_runs()->size(), 0u);
}

// Damaged while the timer runs: found on the next read, set aside, and a new history started.
TEST(DamagedHistory, FoundWhileOpenIsSetAsideToo) {
    TestDir dir;
    make_history(20000);
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    // Most of the file, so that the next read meets pages SQLite does not hold in memory.
    struct stat st {};
    ::stat("history.db", &st);
    corrupt_pages(st.st_size * 3 / 4);
    const auto runs = store->all_runs();
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_TRUE(runs->empty());
    EXPECT_EQ(store->take_set_aside_path(), "./history.db.broken-s");
    EXPECT_EQ(store->import_ring(ring_of(2), kPresets)->added, 2);
}

// Rows no run can have, written by hand or by another program: read into range, never an
// overflow, a huge allocation or a crash; the sound rows still count.
TEST(HandEditedHistory, AbsurdRowsAreReadIntoRange) {
    TestDir dir;
    const FixedZone fixed(kTokyo);
    make_history(3);
    {
        const SqliteApi api;
        SqliteDb db(api, "history.db");
        db.exec(
            "INSERT INTO runs (start_utc, start_offset, end_utc, end_offset, minutes, preset,"
            " started_by) VALUES"
            " (9223372036854775000, 2000000000, -9223372036854775000, -2000000000,"
            "  9000000000000000000, 1, 99),"
            " (-9223372036854775000, 0, 9223372036854775000, 0, -5, 7, -1),"
            " (1796000000, 32400, 1796001500, 32400, 25, 1, 1)");
    }
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    const Date today = Date::from_ymd(2026, 12, 1);
    const auto runs = store->all_runs();
    ASSERT_TRUE(runs.ok());
    ASSERT_EQ(runs->size(), 6u);
    for (const FinishedRun& run : *runs) {
        EXPECT_GE(run.minutes, 0);
        EXPECT_LE(run.minutes, kMaxRunMinutes);
        EXPECT_LT(std::abs(run.start.offset), 86400);
    }
    EXPECT_TRUE(store->summary(today).ok());
    EXPECT_TRUE(store->daily(today, 30).ok());
    EXPECT_TRUE(store->monthly(today, 12).ok());
    const auto days = store->all_days(today);
    ASSERT_TRUE(days.ok());
    EXPECT_LE(days->size(), 100u * 366 + 367);
    EXPECT_EQ(store->runs_on(today.plus_days(-1))->size(), 1u);  // the sound one
    EXPECT_EQ(store->summary(Date::from_ymd(2026, 11, 30))->today.work_minutes, 25);
}

struct InTheWay {
    const char* name;
    std::function<void()> make;
    HistoryError::Kind kind;
    Privileges privileges = Privileges::Keep;
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class HistoryInTheWay : public ::testing::TestWithParam<InTheWay> {};

// No history for this run, an error value saying why, and nothing touched: no file moved,
// created or written, no side file made.
TEST_P(HistoryInTheWay, IsLeftAloneAndTheHistoryIsOff) {
    const InTheWay& c = GetParam();
    TestDir dir;
    ::chmod(dir.path().c_str(), 0777);
    ::mkdir("folder", 0777);
    ASSERT_EQ(::chdir("folder"), 0);
    c.make();
    const std::string folder = dir.path() + "/folder";
    const auto before = snapshot(folder);
    // In a child: a FIFO or /dev/zero opened by mistake would hang or read forever there.
    const auto open_it = [&] {
        const auto store = HistoryStore::open(folder, "s");
        ASSERT_FALSE(store.ok());
        EXPECT_EQ(store.error().kind, c.kind) << store.error().detail;
        EXPECT_EQ(store.error().path, folder + "/history.db");
        EXPECT_EQ(snapshot(folder), before);
    };
    EXPECT_TRUE(passes_in_child(open_it, c.privileges));
    EXPECT_EQ(snapshot(folder), before);
}

// The unprivileged user's own history, as the timer made it.
void users_history(mode_t file_mode, mode_t folder_mode) {
    make_history(5);
    ::chown("history.db", kUnprivilegedUid, kUnprivilegedUid);
    ::chmod("history.db", file_mode);
    ::chmod(".", folder_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryInTheWay,
    ::testing::Values(
        InTheWay{"directory", [] { ::mkdir("history.db", 0755); }, HistoryError::Kind::NotAFile},
        InTheWay{"fifo", [] { ::mkfifo("history.db", 0666); }, HistoryError::Kind::NotAFile},
        InTheWay{"link_to_dev_zero", [] { ::symlink("/dev/zero", "history.db"); },
                 HistoryError::Kind::NotAFile},
        InTheWay{"link_loop",
                 [] {
                     ::symlink("other.db", "history.db");
                     ::symlink("history.db", "other.db");
                 },
                 HistoryError::Kind::NotAFile},
        InTheWay{"link_into_a_missing_folder",
                 [] { ::symlink("/nonexistent-folder/kept.db", "history.db"); },
                 HistoryError::Kind::DanglingLink},
        InTheWay{"read_only_folder_no_history_yet", [] { ::chmod(".", 0555); },
                 HistoryError::Kind::ReadOnly, Privileges::Drop},
        InTheWay{"read_only_folder", [] { users_history(0644, 0555); },
                 HistoryError::Kind::ReadOnly, Privileges::Drop},
        InTheWay{"read_only_file", [] { users_history(0444, 0777); }, HistoryError::Kind::ReadOnly,
                 Privileges::Drop},
        // Root may write anything: a file nobody may write counts as read-only all the same.
        InTheWay{"read_only_file_for_root", [] { users_history(0444, 0777); },
                 HistoryError::Kind::ReadOnly},
        InTheWay{"newer_version",
                 [] {
                     make_history(5);
                     const SqliteApi api;
                     SqliteDb(api, "history.db").exec("UPDATE schema_version SET version = 99");
                 },
                 HistoryError::Kind::NewerVersion},
        // Damaged, but in a sticky folder where this user may not move root's file.
        InTheWay{"damaged_and_cannot_be_moved",
                 [] {
                     write_file("history.db", "not a database");
                     ::chmod("history.db", 0666);
                     ::chmod(".", 01777);
                 },
                 HistoryError::Kind::Broken, Privileges::Drop}),
    [](const auto& info) { return info.param.name; });

struct NewFileMode {
    const char* name;
    int settings_mode;  // -1: no config.ini
    bool broken_first;  // a damaged history stood there and was set aside
    mode_t expected;
};

void PrintTo(const NewFileMode& c, std::ostream* os) { *os << c.name; }

class NewHistoryMode : public ::testing::TestWithParam<NewFileMode> {};

mode_t mode_of(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
}

// A history is as private as the settings, whatever the umask: the file and the side files
// SQLite makes beside it.
TEST_P(NewHistoryMode, FollowsTheSettings) {
    const NewFileMode& c = GetParam();
    TestDir dir;
    const mode_t umask_before = ::umask(022);
    if (c.settings_mode >= 0) {
        write_file("config.ini", "[button]\n");
        ::chmod("config.ini", static_cast<mode_t>(c.settings_mode));
    }
    if (c.broken_first) write_file("history.db", "not a database");
    {
        auto store = HistoryStore::open(".", "s");
        ASSERT_TRUE(store.ok()) << store.error().detail;
        ASSERT_EQ(store->import_ring(ring_of(2), kPresets)->added, 2);
        EXPECT_EQ(mode_of("history.db"), c.expected);
        EXPECT_EQ(mode_of("history.db-wal"), c.expected);
        EXPECT_EQ(mode_of("history.db-shm"), c.expected);
    }
    ::umask(umask_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewHistoryMode,
                         ::testing::Values(NewFileMode{"private_settings", 0600, false, 0600},
                                           NewFileMode{"group_readable", 0640, false, 0640},
                                           NewFileMode{"no_settings_yet", -1, false, 0600},
                                           NewFileMode{"after_setting_aside", 0600, true, 0600}),
                         [](const auto& info) { return info.param.name; });

// An existing history keeps the mode its user gave it.
TEST(NewHistoryMode, AnExistingHistoryKeepsItsMode) {
    TestDir dir;
    make_history(1);
    ::chmod("history.db", 0644);
    write_file("config.ini", "[button]\n");
    ::chmod("config.ini", 0600);
    ASSERT_TRUE(HistoryStore::open(".", "s").ok());
    EXPECT_EQ(mode_of("history.db"), 0644u);
}

// A link to a file not made yet, in a folder that is there: the history begins in that file, as
// config.ini's link would be written through.
TEST(HistoryThroughALink, ADanglingLinkGetsItsFile) {
    TestDir dir;
    ::mkdir("elsewhere", 0755);
    ASSERT_EQ(::symlink("elsewhere/kept.db", "history.db"), 0);
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok()) << store.error().detail;
    EXPECT_EQ(store->import_ring(ring_of(1), kPresets)->added, 1);
    struct stat st {};
    EXPECT_EQ(::lstat("elsewhere/kept.db", &st), 0);
    ASSERT_EQ(::lstat("history.db", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A link to a file elsewhere is written through; SQLite's side files sit beside that file, so
// the link's own folder gets none and stays as it was.
TEST(HistoryThroughALink, WritesTheFileItPointsAtAndKeepsTheLink) {
    TestDir dir;
    ::mkdir("elsewhere", 0755);
    ::mkdir("timer", 0755);
    ASSERT_EQ(::symlink("../elsewhere/kept.db", "timer/history.db"), 0);
    {
        auto store = HistoryStore::open("timer", "s");
        ASSERT_TRUE(store.ok()) << store.error().detail;
        EXPECT_EQ(store->import_ring(ring_of(4), kPresets)->added, 4);
        struct stat st {};
        EXPECT_EQ(::stat("elsewhere/kept.db-wal", &st), 0);
        EXPECT_NE(::lstat("timer/history.db-wal", &st), 0);
    }
    struct stat st {};
    ASSERT_EQ(::lstat("timer/history.db", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    auto again = HistoryStore::open("timer", "s");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->all_runs()->size(), 4u);

    // Damaged behind the link: the file it points at is set aside, the link stays.
    write_file("elsewhere/kept.db", "not a database");
    auto repaired = HistoryStore::open("timer", "s");
    ASSERT_TRUE(repaired.ok());
    EXPECT_EQ(repaired->take_set_aside_path(), "timer/../elsewhere/kept.db.broken-s");
    EXPECT_EQ(read_file("elsewhere/kept.db.broken-s"), "not a database");
    ASSERT_EQ(::lstat("timer/history.db", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
