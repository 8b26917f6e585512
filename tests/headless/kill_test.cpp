// A process appending to the log is killed at random moments: config.ini must always hold one
// whole state, never an empty, torn or missing file, and no temporary files may pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "config_repair.h"
#include "test_dir.h"

namespace {

TEST(KillDuringWrite, AlwaysLeavesAWholeFile) {
    TestDir dir;
    // A small ring, so that kills land on both first writes and replacements of a slot.
    constexpr long kSlots = 5;
    // Already in the form a write gives, so a kill before the helper's first write finds a whole
    // file too, however slowly the helper starts.
    write_file("config.ini", "[timer_log]\nmax = 5\ncurrent = 1\n\n");
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay_us(2000, 40000);
    long last = 0;
    int kills = 0;
    int mid_write = 0;  // kills that left a temporary file: they landed inside a write
    for (int round = 0; round < 220; ++round) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(started[1], 1);
            ::execl(APPEND_LOOP_PATH, APPEND_LOOP_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1) << "the helper did not start";
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper stopped by itself";
        ++kills;

        const std::string contents = read_file("config.ini");
        IniFile ini;
        ini.parse(contents);
        ASSERT_EQ(ini.load_status(), LoadStatus::Loaded);
        ASSERT_EQ(ini.serialize(), contents) << "not a whole write, round " << round;
        ASSERT_EQ(ini.get("timer_log", "max"), "5");

        // The log is a consistent state of the ring: entries 1..n, current right after n.
        long newest = 0;
        int entries = 0;
        for (const auto& [key, value] :
             ini.sections().front().entries) {  // [timer_log] comes first
            if (key.rfind("log", 0) != 0) continue;
            ++entries;
            newest = std::max(newest, std::stol(value.substr(value.rfind(',') + 1)));
        }
        ASSERT_GE(newest, last) << "an append was lost";
        ASSERT_EQ(entries, std::min(newest, kSlots));
        ASSERT_EQ(ini.get("timer_log", "current"), std::to_string(newest % kSlots + 1));
        last = newest;
        const int temporaries = temporary_files(dir.path());
        ASSERT_LE(temporaries, 1);
        mid_write += temporaries;
    }
    std::cout << kills << " kills, " << mid_write << " inside a write, " << last << " appends\n";
    EXPECT_GE(kills, 200);
    EXPECT_GT(last, kSlots) << "the kills never landed after the ring wrapped";
    prepare_config("config.ini", "stamp");
    EXPECT_EQ(temporary_files(dir.path()), 0);
}

}  // namespace
