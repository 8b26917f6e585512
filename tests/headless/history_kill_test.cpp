// A process adding runs to the history is killed at random moments, also while it creates the
// file and goes through the layout's steps: the history must always open as it is (never set
// aside) and hold runs 1..N, each whole, N never shrinking. Processes reading while the timer
// writes see whole commits only, and never a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "child_process.h"
#include "fixed_zone.h"
#include "history_store.h"
#include "numbered_runs.h"
#include "test_dir.h"

namespace {

using std::chrono::milliseconds;

void remove_history() {
    for (const char* name :
         {"history.db", "history.db-wal", "history.db-shm", "history.db-journal"})
        ::unlink(name);
}

// Starts the writer; with wait_until_open, returns once it has opened its history.
pid_t start_writer(bool wait_until_open) {
    int started[2];
    if (::pipe(started) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(started[1], 1);
        ::execl(HISTORY_RECORD_LOOP_PATH, HISTORY_RECORD_LOOP_PATH, "write",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(started[1]);
    char byte = 0;
    if (wait_until_open && ::read(started[0], &byte, 1) != 1) {
        ::close(started[0]);
        return -1;
    }
    ::close(started[0]);
    return pid;
}

TEST(KillDuringHistoryWrite, AlwaysOpensWithWholeRunsOnly) {
    TestDir dir;
    const FixedZone fixed(kTokyo);  // the writer inherits it
    const LocalZone zone;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay_us(0, 30000);
    std::size_t last = 0;
    int kills = 0;
    int fresh_kills = 0;
    for (int round = 0; round < 160; ++round) {
        // Every eighth round starts without a file and is killed counting from its start, so
        // kills land while SQLite creates the file and the first step of the layout runs.
        const bool fresh = round % 8 == 0;
        if (fresh) {
            remove_history();
            last = 0;
        }
        const pid_t pid = start_writer(!fresh);
        ASSERT_GT(pid, 0) << "the writer did not start";
        ::usleep(static_cast<useconds_t>(delay_us(random) / (fresh ? 3 : 1)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with " << WEXITSTATUS(status);
        ++kills;
        fresh_kills += fresh;

        auto store = HistoryStore::open(".", "stamp");
        ASSERT_TRUE(store.ok()) << store.error().detail << ", round " << round;
        ASSERT_EQ(store->take_set_aside_path(), std::nullopt) << "damaged, round " << round;
        const auto runs = store->all_runs();
        ASSERT_TRUE(runs.ok());
        ASSERT_EQ(numbered_runs_problem(*runs, zone), "") << "round " << round;
        ASSERT_GE(runs->size(), last) << "a committed run was lost, round " << round;
        last = runs->size();
    }
    std::cout << kills << " kills (" << fresh_kills << " from the start), " << last
              << " runs in the last history\n";
    EXPECT_GT(last, 7u) << "the kills never landed after an import";
}

TEST(HistoryReaders, SeeWholeCommitsWhileTheTimerWrites) {
    TestDir dir;
    const FixedZone fixed(kTokyo);
    const LocalZone zone;
    // The file is made first, so that the readers and the writer do not all create it at once.
    ASSERT_TRUE(HistoryStore::open(".", "stamp").ok());
    const pid_t writer = start_writer(true);
    ASSERT_GT(writer, 0);
    ChildProcess first({HISTORY_RECORD_LOOP_PATH, "read", "300"});
    ChildProcess second({HISTORY_RECORD_LOOP_PATH, "read", "300"});
    EXPECT_EQ(first.exit_code(std::chrono::seconds(120)), 0) << first.errors();
    EXPECT_EQ(second.exit_code(std::chrono::seconds(120)), 0) << second.errors();
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    auto store = HistoryStore::open(".", "stamp");
    ASSERT_TRUE(store.ok());
    const auto runs = store->all_runs();
    ASSERT_TRUE(runs.ok());
    EXPECT_GE(runs->size(), 300u);
    EXPECT_EQ(numbered_runs_problem(*runs, zone), "");
}

}  // namespace
