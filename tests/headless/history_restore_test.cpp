// A history found damaged is set aside as before and put back from the newest daily copy that is
// whole (checked first: a damaged one is passed over for the next older), and the log's take-over
// then adds what the copy lacks; without a good copy a new history begins as it always did. A
// copy that cannot be written out (a full disk) leaves everything where it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "fixed_zone.h"
#include "history_copies.h"
#include "in_child.h"
#include "run_history.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

const Date kOlder = Date::from_ymd(2026, 12, 13);
const Date kNewer = Date::from_ymd(2026, 12, 14);
const char* const kOlderCopy = "history.db.backup-2026-12-13";
const char* const kNewerCopy = "history.db.backup-2026-12-14";
const char* const kStamp = "20261215-093000";

// What stands at path: its kind, and a regular file's bytes (a FIFO is never opened).
std::string as_it_stands(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    return S_ISREG(st.st_mode) ? "file " + read_file(path) : "kind " + std::to_string(st.st_mode);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs 0-3 in the copy of the 13th, 0-6 in that of the 14th, 0-9 in the history, which is then
// damaged; the log holds the last five (5-9). scale makes each part that many times as many.
void damaged_history_with_two_copies(int scale = 1) {
    {
        auto store = HistoryStore::open(".", "made");
        ASSERT_TRUE(store.ok());
        ASSERT_TRUE(store->import_ring(log_runs(0, 4 * scale - 1), kCopyPresets).ok());
        ASSERT_EQ(copy_to_the_end(*store, kOlder, 100), BackupStep::Made);
        ASSERT_TRUE(store->import_ring(log_runs(0, 7 * scale - 1), kCopyPresets).ok());
        ASSERT_EQ(copy_to_the_end(*store, kNewer, 100), BackupStep::Made);
        ASSERT_EQ(store->import_ring(log_runs(0, 10 * scale - 1), kCopyPresets)->added, 3 * scale);
    }
    ::chmod(kOlderCopy, 0600);
    ::chmod(kNewerCopy, 0640);
    overwrite_pages("history.db");
}

struct Restore {
    const char* name;
    std::function<void()> spoil;  // what happens to the copies before the next start
    const char* restored_from;    // nullptr: none would do, a new history begins
    std::size_t runs;             // once the log is taken over
};

void PrintTo(const Restore& c, std::ostream* os) { *os << c.name; }

class DamagedHistoryWithCopies : public ::testing::TestWithParam<Restore> {
protected:
    TestDir dir;
    FixedZone zone{kTokyo};
};

TEST_P(DamagedHistoryWithCopies, IsRestoredFromTheNewestGoodOneAndTheLogAddsTheRest) {
    const Restore& c = GetParam();
    damaged_history_with_two_copies();
    c.spoil();
    const std::string damaged = read_file("history.db");
    const std::string newer_copy = as_it_stands(kNewerCopy);

    RunHistory history(".");
    const HistoryOpening opening = history.open(log_runs(5, 9), kCopyPresets, kStamp);
    ASSERT_FALSE(opening.error) << opening.error->detail;
    EXPECT_FALSE(opening.import_error);
    ASSERT_EQ(opening.set_aside, "./history.db.broken-20261215-093000");
    EXPECT_TRUE(read_file(*opening.set_aside) == damaged) << "not set aside whole";
    if (c.restored_from != nullptr) {
        ASSERT_TRUE(opening.restored);
        EXPECT_EQ(opening.restored->path, std::string("./") + c.restored_from);
        EXPECT_EQ(opening.restored->day.iso_text(), std::string(c.restored_from).substr(18));
        EXPECT_EQ(mode_of("history.db"), mode_of(c.restored_from));
    } else {
        EXPECT_FALSE(opening.restored);
    }
    const auto runs = history.store()->all_runs();
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_EQ(runs->size(), c.runs);
    // The history goes on from there; the copies are as they were, a damaged one included.
    EXPECT_EQ(history.store()->import_ring(log_runs(5, 10), kCopyPresets)->added, 1);
    EXPECT_TRUE(as_it_stands(kNewerCopy) == newer_copy);
    EXPECT_FALSE(fs::exists("history.db.restoring"));
}

void corrupt_newer() { overwrite_pages(kNewerCopy); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHistoryWithCopies,
    ::testing::Values(
        // The newer copy's runs 0-6 and the log's 7-9.
        Restore{"the_newest_is_good", [] {}, kNewerCopy, 10},
        // The older copy's 0-3 and the log's 5-9: run 4 was in neither.
        Restore{"the_newest_is_damaged", corrupt_newer, kOlderCopy, 9},
        Restore{"the_newest_is_cut_short",
                [] { fs::resize_file(kNewerCopy, fs::file_size(kNewerCopy) / 2); }, kOlderCopy, 9},
        Restore{"the_newest_is_not_a_database",
                [] { write_file(kNewerCopy, std::string(9000, 'x')); }, kOlderCopy, 9},
        Restore{"the_newest_is_another_programs_database",
                [] {
                    fs::remove(kNewerCopy);
                    const SqliteApi api;
                    SqliteDb(api, kNewerCopy).exec("CREATE TABLE notes (text TEXT)");
                },
                kOlderCopy, 9},
        Restore{"the_newest_is_of_a_newer_version",
                [] {
                    const SqliteApi api;
                    SqliteDb(api, kNewerCopy).exec("UPDATE schema_version SET version = 99");
                },
                kOlderCopy, 9},
        // Not a copy, and never opened: reading a FIFO would wait for a writer.
        Restore{"the_newest_is_a_fifo",
                [] {
                    fs::remove(kNewerCopy);
                    ::mkfifo(kNewerCopy, 0600);
                },
                kOlderCopy, 9},
        Restore{"every_copy_is_damaged",
                [] {
                    corrupt_newer();
                    overwrite_pages(kOlderCopy);
                },
                nullptr, 5},
        // As before there were copies: a new history of the log's runs.
        Restore{"no_copy",
                [] {
                    fs::remove(kNewerCopy);
                    fs::remove(kOlderCopy);
                },
                nullptr, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Found damaged while open, a copy of the day half made: that copy goes, the history is put back
// from the day before's, and no other copy is begun that day.
TEST(DamagedHistoryWithCopies, FoundWhileInUseIsRestoredToo) {
    TestDir dir;
    const FixedZone zone(kTokyo);
    {
        auto first = HistoryStore::open(".", "first");
        ASSERT_TRUE(first.ok());
        ASSERT_EQ(first->import_ring(log_runs(0, 19999), kCopyPresets)->added, 20000);
        ASSERT_EQ(copy_to_the_end(*first, kOlder, 1000), BackupStep::Made);
    }
    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok());
    ASSERT_EQ(store->import_ring(log_runs(0, 20009), kCopyPresets)->added, 10);
    ASSERT_EQ(*store->back_up(kNewer, 4), BackupStep::Copying);
    ASSERT_TRUE(fs::exists("history.db.backup-2026-12-14.partial"));
    // Most of the file, so that the next read meets pages SQLite does not hold in memory.
    const auto size = fs::file_size("history.db");
    const int fd = ::open("history.db", O_WRONLY);
    const std::string garbage(size * 3 / 4, '\x5a');
    ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), 8192),
              static_cast<ssize_t>(garbage.size()));
    ::close(fd);

    const auto runs = store->all_runs();
    ASSERT_TRUE(runs.ok()) << runs.error().detail;
    EXPECT_EQ(runs->size(), 20000u);
    EXPECT_EQ(store->take_set_aside_path(), "./history.db.broken-s");
    ASSERT_EQ(store->take_restored()->path, std::string("./") + kOlderCopy);
    EXPECT_FALSE(fs::exists("history.db.backup-2026-12-14.partial"));
    EXPECT_EQ(*store->back_up(kNewer), BackupStep::NotDue);
    EXPECT_EQ(store->import_ring(log_runs(19995, 20010), kCopyPresets)->added, 11);
}

// A history of many years is opened without a walk of every page, so that a window opening on
// it does not wait for one; the day's copy walks it first, and a damage found there is dealt
// with as one found in use: never copied, set aside, the newest good copy put back.
TEST(DamagedHistoryWithCopies, ALargeOneIsWalkedBeforeItsCopyNotAtItsOpening) {
    TestDir dir;
    const FixedZone zone(kTokyo);
    constexpr int kRuns = 50000;
    {
        auto first = HistoryStore::open(".", "first");
        ASSERT_TRUE(first.ok());
        ASSERT_EQ(first->import_ring(log_runs(0, kRuns - 1), kCopyPresets)->added, kRuns);
        ASSERT_EQ(copy_to_the_end(*first, kOlder, 1000), BackupStep::Made);
    }
    ASSERT_GT(fs::file_size("history.db"), 4u << 20);
    // A page in the middle, which no read of the opening meets.
    const int fd = ::open("history.db", O_WRONLY);
    const std::string garbage(4096, '\x5a');
    const auto middle = static_cast<off_t>(fs::file_size("history.db") / 2 / 4096 * 4096);
    ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), middle), 4096);
    ::close(fd);

    auto store = HistoryStore::open(".", "s");
    ASSERT_TRUE(store.ok()) << store.error().detail;
    EXPECT_EQ(store->take_set_aside_path(), std::nullopt);
    // The walk is a step of its own; the copy begins at the next.
    const auto walked = store->back_up(kNewer, 1000);
    ASSERT_TRUE(walked.ok()) << walked.error().detail;
    EXPECT_EQ(*walked, BackupStep::Copying);
    EXPECT_EQ(store->take_set_aside_path(), "./history.db.broken-s");
    ASSERT_EQ(store->take_restored()->path, std::string("./") + kOlderCopy);
    EXPECT_FALSE(fs::exists("history.db.backup-2026-12-14.partial"));
    EXPECT_EQ(store->all_runs()->size(), static_cast<std::size_t>(kRuns));
    // The copy put back is walked in its turn, and the day's copy is made of it.
    EXPECT_EQ(copy_to_the_end(*store, kNewer, 1000), BackupStep::Made);
    EXPECT_EQ(runs_in(kNewerCopy), kRuns);
}

// No room to write a copy out: nothing is moved or made, and the next start, with room, restores.
TEST(DamagedHistoryWithCopies, OnAFullDiskEverythingStaysForTheNextStart) {
    TestDir dir;
    const FixedZone zone(kTokyo);
    damaged_history_with_two_copies(200);
    // Room for the -shm SQLite reads any history through, not for a copy.
    const std::uintmax_t room = 40 * 1024;
    ASSERT_GT(fs::file_size(kOlderCopy), 2 * room);
    const std::string damaged = read_file("history.db");
    EXPECT_TRUE(passes_in_child([&] {
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{room, saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        const auto refused = HistoryStore::open(".", kStamp);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, HistoryError::Kind::Failed);
        EXPECT_NE(
            refused.error().detail.find("could not be restored from ./" + std::string(kNewerCopy)),
            std::string::npos)
            << refused.error().detail;
        EXPECT_TRUE(read_file("history.db") == damaged);
        EXPECT_FALSE(fs::exists("history.db.broken-20261215-093000"));
        EXPECT_FALSE(fs::exists("history.db.restoring"));
        EXPECT_EQ(runs_in(kNewerCopy), 1400);
        EXPECT_EQ(runs_in(kOlderCopy), 800);
    }));
    auto store = HistoryStore::open(".", kStamp);
    ASSERT_TRUE(store.ok()) << store.error().detail;
    EXPECT_EQ(store->take_restored()->path, std::string("./") + kNewerCopy);
    EXPECT_EQ(store->all_runs()->size(), 1400u);
}

}  // namespace
