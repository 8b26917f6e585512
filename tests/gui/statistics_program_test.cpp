// The statistics and the exports of the real program: --stats, the panel's 統計 and --export,
// which needs neither the timer nor a display.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "gui_test_support.h"
#include "history_store.h"
#include "panel_watcher.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// xdotool ends the title with a newline, which would spoil every comparison. Without one, find
// gives npos and substr keeps the whole text.
std::string window_name(const std::string& id) {
    std::string name;
    run("xdotool getwindowname " + id, &name);
    return name.substr(0, name.find('\n'));
}

// The titles of the program's windows on the screen, once there are count of them.
std::multiset<std::string> titles(std::size_t count) {
    // A multiset keeps equal titles apart, so a second statistics window would show as a
    // difference, while the order of the windows does not matter.
    std::multiset<std::string> shown;
    for (const std::string& id : wait_for_windows(count)) shown.insert(window_name(id));
    return shown;
}

const std::multiset<std::string> kMainAndStatistics = {"なぎタイマー", "統計"};

TEST(StatisticsProgram, StatsStartsTheTimerOrAsksTheRunningOne) {
    WorkDir dir(config_with({}));
    // This process runs through the whole test; each later Program with --stats is a second one
    // that only passes its request on and exits.
    Program timer({"--stats"});
    EXPECT_EQ(titles(2), kMainAndStatistics);
    EXPECT_TRUE(fs::is_regular_file(dir.file("history.db")));

    // Asked again, the open one is enough.
    EXPECT_EQ(Program({"--stats"}).exit_code(), 0);
    // Two windows are already there, so waiting for two would succeed at once. The pause gives a
    // wrongly opened third one time to appear.
    wait_for(300ms);
    EXPECT_EQ(titles(2), kMainAndStatistics);

    // Closed, it opens again.
    for (const std::string& id : wait_for_windows(2)) {
        // Chosen by title, so only the statistics window is closed and the main window keeps the
        // timer going.
        if (window_name(id) == "統計") run(TEST_BIN_DIR "/x_close_window " + id);
    }
    EXPECT_EQ(titles(1), std::multiset<std::string>{"なぎタイマー"});
    EXPECT_EQ(Program({"--stats"}).exit_code(), 0);
    EXPECT_EQ(titles(2), kMainAndStatistics);
    // Neither closing the statistics nor the later requests may have ended the first process.
    EXPECT_FALSE(timer.wait(0ms));
}

// How each run was started, as the history holds them, oldest first.
std::vector<StartedBy> started_by(const std::string& folder) {
    // Both a missing and an unreadable history give an empty list, so a test can poll this while
    // the program is still writing. Each call opens the history anew and sees what was recorded
    // since the last.
    std::vector<StartedBy> found;
    auto history = HistoryStore::open_for_reading(folder);
    if (!history) return found;
    const auto runs = history->all_runs();
    if (!runs) return found;
    for (const FinishedRun& run : *runs) found.push_back(run.started_by);
    return found;
}

TEST(StatisticsProgram, ThePanelsEntryOpensItAndTheHistorySaysWhereRunsStarted) {
    // Declared before the program, the watcher is there when it starts and is destroyed only after
    // it.
    const PanelWatcher watcher;
    // Runs of 0 minutes end at once, so the test gets finished runs without waiting for them.
    WorkDir dir(config_with(
        {{"button/btn1_time", "0"}, {"button/btn2_time", "0"}, {"timer/end_type", "2"}}));
    Program timer({"--start", "1"});
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    // The item can be there before its entries are. The next line dereferences the entry, so a
    // missing one has to stop the test here.
    ASSERT_TRUE(wait_until([&] { return item->entry("統計").has_value(); }));
    EXPECT_TRUE(item->click(item->entry("統計")->id));
    // The main window, its end popup and the statistics.
    std::multiset<std::string> expected = kMainAndStatistics;
    expected.insert("タイマー終了");
    EXPECT_EQ(titles(3), expected);

    // The label follows from the 0 minutes configured above. This starts the second run, this time
    // from the panel.
    ASSERT_TRUE(item->click(item->entry("0分")->id));
    // The click returns before the other process has finished and recorded the run, so the history
    // is read again until both are there.
    EXPECT_TRUE(wait_until([&] { return started_by(dir.path()).size() == 2; }, 10s,
                           std::chrono::milliseconds(100)));
    EXPECT_EQ(started_by(dir.path()),
              (std::vector<StartedBy>{StartedBy::CommandLine, StartedBy::Panel}));
}

// A small history of runs two days ago and today, in Tokyo time, as the timer records them.
void make_history(Date today) {
    // The store is made in the current folder, so this has to be called while the folder meant to
    // hold it is the current one, before another WorkDir is made. It is closed on return, before
    // any export reads the file.
    auto store = HistoryStore::open(".", "made");
    ASSERT_TRUE(store);
    const LocalZone zone;
    const auto at = [&](Date day, int hour, int minute, long minutes,
                        std::optional<Preset> preset) {
        FinishedRun run;
        // The time of day is added in seconds to the local midnight, then turned into an instant:
        // 9:30 adds 34200 seconds.
        run.start = zone.at(zone.instant_of(day.local_midnight() + hour * 3600 + minute * 60));
        // One second over the full minutes: 25 minutes from 9:00:00 end at 9:25:01, the end the
        // export below has to show.
        run.end = zone.at(run.start.utc + minutes * 60 + 1);
        run.minutes = minutes;
        run.preset = preset;
        // A failed assertion leaves only this lambda; the test itself goes on.
        ASSERT_TRUE(store->record(run));
    };
    at(today.plus_days(-2), 9, 0, 25, Preset::Work);
    at(today.plus_days(-2), 9, 30, 5, Preset::ShortBreak);
    // Yesterday stays empty, and today has only a run without a preset: the export of runs lists
    // it, those of days and tasks count it nowhere.
    at(today, 8, 0, 15, std::nullopt);
}

TEST(StatisticsProgram, ExportWritesCsvWithoutATimerOrADisplay) {
    // POSIX counts the offset westwards, so JST-9 is nine hours ahead of UTC. It has to be set
    // before today is worked out.
    const ScopedEnv tokyo("TZ", "JST-9");
    ::tzset();
    const Date today = LocalZone().today(std::chrono::system_clock::now());
    const std::string d2 = today.plus_days(-2).iso_text();
    const std::string d1 = today.plus_days(-1).iso_text();
    const std::string d0 = today.iso_text();

    WorkDir with_history(config_with({}));
    make_history(today);
    WorkDir without(config_with({}));
    const TestDir runtime;
    // Without a display, a session bus or another timer's runtime files, the export has to manage
    // alone. The zone is passed on so that the program reckons in the same days as the test.
    const std::map<std::string, std::string> alone = {{"DISPLAY", ""},
                                                      {"DBUS_SESSION_BUS_ADDRESS", ""},
                                                      {"XDG_RUNTIME_DIR", runtime.path()},
                                                      {"TZ", "JST-9"}};
    struct Case {
        std::vector<std::string> arguments;
        // Points at the path the WorkDir holds, so both folders must outlive the table.
        const std::string* folder;
        int exit_code;
        std::string output;  // exactly
        std::string said;    // part of the errors
    };
    // A day without runs still gets its row of zeros. Work without a task makes a row with an
    // empty name, and the 5 minutes of break stay out of it: 25 minutes, 1 run. Exit code 1 stands
    // for a history that is not there, 2 for a wrong argument.
    const Case cases[] = {
        {{"--export", "runs"},
         &with_history.path(),
         0,
         "start,end,minutes,preset,task,ending,postponed\r\n" + d2 + "T09:00:00+09:00," + d2 +
             "T09:25:01+09:00,25,1,,,0\r\n" + d2 + "T09:30:00+09:00," + d2 +
             "T09:35:01+09:00,5,2,,taken,0\r\n" + d0 + "T08:00:00+09:00," + d0 +
             "T08:15:01+09:00,15,,,,0\r\n",
         ""},
        {{"--export=days"},
         &with_history.path(),
         0,
         "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,"
         "cut_short_runs,cut_short_minutes,goal_met\r\n" +
             d2 + ",25,5,1,1,0,0,0,0,\r\n" + d1 + ",0,0,0,0,0,0,0,0,\r\n" + d0 +
             ",0,0,0,0,0,0,0,0,\r\n",
         ""},
        {{"--export", "tasks"},
         &with_history.path(),
         0,
         "task,work_minutes,work_runs\r\n,25,1\r\n",
         ""},
        {{"--export", "runs"}, &without.path(), 1, "", "no history"},
        {{"--export", "tasks"}, &without.path(), 1, "", "no history"},
        {{"--export", "days"}, &without.path(), 1, "", "history.db"},
        {{"--export"}, &with_history.path(), 2, "", "--export needs runs, days or tasks"},
        {{"--export", "weeks"}, &with_history.path(), 2, "", "--export takes runs, days or tasks"},
    };
    const std::string history_before = read_file(with_history.file("history.db"));
    for (const Case& c : cases) {
        const std::string shown = c.arguments.back() + " in " + *c.folder;
        Program program(c.arguments, alone, *c.folder);
        EXPECT_EQ(program.exit_code(), c.exit_code) << shown << ": " << program.errors();
        EXPECT_EQ(program.output(), c.output) << shown;
        // An empty text would be found in any output, so a case that expects no errors needs its
        // own comparison.
        if (c.said.empty()) {
            EXPECT_EQ(program.errors(), "") << shown;
        } else {
            EXPECT_NE(program.errors().find(c.said), std::string::npos)
                << shown << ": " << program.errors();
        }
    }
    // Read, never written: no side files, and nothing made where there was no history.
    EXPECT_EQ(read_file(with_history.file("history.db")), history_before);
    EXPECT_FALSE(fs::exists(with_history.file("history.db-wal")));
    EXPECT_FALSE(fs::exists(without.file("history.db")));
}

}  // namespace
