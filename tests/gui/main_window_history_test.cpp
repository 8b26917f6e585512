// The main window and the history: each finished run recorded after its log entry, with the
// entry's own times and how it was started; the history opened at the first run; and what
// stands in its way told once while the timer and its log go on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "main_window.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class MainWindowHistory : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    // Clicks the preset and waits for the end popup it gives (minutes 0), moved out of the way.
    void finish(MainWindow* window, int preset) {
        const std::size_t before = open_windows<EndPopup>().size();
        click(named<wxWindow>(window, MainWindow::kPresetNames[preset - 1]));
        ASSERT_TRUE(wait_until([&] { return open_windows<EndPopup>().size() == before + 1; }, 4s));
        for (EndPopup* popup : open_windows<EndPopup>()) move_to(popup, 400, 400);
    }
};

std::vector<std::string> logged(const std::string& folder) {
    IniFile disk;
    disk.load(folder + "/config.ini");
    return disk.log_entries();
}

const std::string kFinished = config_with({{"button/btn1_time", "0"},
                                           {"button/btn2_time", "0"},
                                           {"button/btn3_time", "0"},
                                           {"timer/end_type", "2"}});

TEST_F(MainWindowHistory, ARunIsRecordedAfterItsLogEntryWithItsTimesAndHowItStarted) {
    // One run from before the history: the log holds it, and the history takes it over.
    WorkDir dir(config_with({{"button/btn1_time", "0"},
                             {"button/btn3_time", "0"},
                             {"timer/end_type", "2"},
                             {"timer_log/current", "2"}}) +
                "[timer_log]\nlog1 = 25分,2026/12/01 09:00:00,2026/12/01 09:25:01\n");
    RunHistory history(dir.path());
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    // Not at start: an idle timer holds no history and no SQLite.
    settle_input();
    EXPECT_FALSE(history.opened());
    EXPECT_FALSE(fs::exists(dir.file("history.db")));

    // The first run opens it: the log is taken over as it was before, then the run recorded,
    // each once.
    finish(window, 1);
    ASSERT_NE(history.store(), nullptr);
    EXPECT_EQ(history.store()->all_runs()->size(), 2u);
    press("ctrl+alt", "3");
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().size() == 2; }, 4s));
    // Found by how each was started, not by their order: the run taken over from the log may
    // lie before or after today, whatever the day the test runs on.
    const auto runs = *history.store()->all_runs();
    ASSERT_EQ(runs.size(), 3u);
    const auto started_by = [&runs](StartedBy how) {
        const auto found = std::find_if(
            runs.begin(), runs.end(), [how](const FinishedRun& r) { return r.started_by == how; });
        return found != runs.end() ? *found : FinishedRun{};
    };
    EXPECT_EQ(started_by(StartedBy::Unknown).minutes, 25) << "the log's";
    EXPECT_EQ(started_by(StartedBy::Button).preset, Preset::Work);
    EXPECT_EQ(started_by(StartedBy::HotKey).preset, Preset::LongBreak);
    EXPECT_EQ(started_by(StartedBy::HotKey).minutes, 0);

    // The next start finds both in its log and knows them for the runs it holds.
    const auto ring = logged(dir.path());
    ASSERT_EQ(ring.size(), 3u);
    auto next_start = HistoryStore::open(dir.path(), "next");
    ASSERT_TRUE(next_start);
    EXPECT_EQ(next_start->import_ring(ring, {0, 0, 0})->added, 0);
}

// Carried on after its end, the run is one run in config.ini's log and in the history, with the
// minutes it really counted.
TEST_F(MainWindowHistory, ARunCarriedOnIsOneRunInTheLogAndTheHistory) {
    WorkDir dir(kFinished);
    RunHistory history(dir.path());
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    finish(window, 1);
    ASSERT_EQ(logged(dir.path()).size(), 1u);
    ASSERT_TRUE(timer.session().carry_on(1));
    timer.send_ticks(61);
    ASSERT_EQ(timer.countdown().state(), CountdownState::Finished);
    const auto ring = logged(dir.path());
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].rfind("1分,", 0), 0u) << ring[0];
    const auto runs = history.store()->all_runs();
    ASSERT_EQ(runs->size(), 1u);
    EXPECT_EQ((*runs)[0].minutes, 1);
    EXPECT_EQ((*runs)[0].preset, Preset::Work);
    // The next start knows the whole run for the one it holds.
    auto next_start = HistoryStore::open(dir.path(), "next");
    ASSERT_TRUE(next_start);
    EXPECT_EQ(next_start->import_ring(ring, {0, 0, 0})->added, 0);
}

// A countdown that starts opens the history in the main loop's own time: the tick that ends it
// does not pay for SQLite.
TEST_F(MainWindowHistory, TheHistoryOpensWhileTheCountdownRuns) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    RunHistory history(dir.path());
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    click(named<wxWindow>(window, MainWindow::kPresetNames[0]));
    ASSERT_TRUE(wait_until([&] { return history.opened(); }));
    EXPECT_EQ(timer.countdown().state(), CountdownState::Running);
    EXPECT_NE(history.store(), nullptr);
}

// Once the history is open the day's copy is made beside it, in the main loop's own time, as
// private as the history; which day it is named after is the clock's.
TEST_F(MainWindowHistory, TheDaysCopyIsMadeOnceTheHistoryOpens) {
    WorkDir dir(kFinished);
    RunHistory history(dir.path());
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    finish(window, 1);
    ASSERT_TRUE(wait_until([&] {
        return files_named_like(dir.path(), ".backup-") >= 1 &&
               files_named_like(dir.path(), ".partial") == 0;
    }));
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions(); };
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("history.db.backup-", 0) == 0) {
            EXPECT_EQ(mode(entry.path()), mode(dir.file("history.db"))) << entry.path();
        }
    }
    EXPECT_EQ(history.store()->all_runs()->size(), 1u);
}

// Ends the writes of this process at a file's present size, as a full disk would; lifted when
// the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST_F(MainWindowHistory, AFailedRecordIsToldOnceAndTheLogKeepsEveryRun) {
    WorkDir dir(kFinished);
    HistoryFixture fixture(dir.path());
    TestTimer timer(&fixture.history());
    MainWindow* window = timer.open_window();
    DialogRecorder dialogs;
    {
        // The history's write-ahead log may not grow: the next run cannot be stored. config.ini,
        // far smaller, is written as always.
        const FileSizeLimit full(fs::file_size(dir.file("history.db-wal")));
        finish(window, 1);
        ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
        EXPECT_NE(dialogs.shown[0].message.find(dir.path() + "/history.db"), std::string::npos)
            << dialogs.shown[0].message;
        finish(window, 2);
        wait_for(300ms);
        EXPECT_EQ(dialogs.shown.size(), 1u) << "told twice";
        EXPECT_EQ(logged(dir.path()).size(), 2u) << "the log lost a run";
    }
    EXPECT_EQ(fixture.history().store()->all_runs()->size(), 0u);
    // The next start takes both over from the log.
    auto next_start = HistoryStore::open(dir.path(), "next");
    ASSERT_TRUE(next_start);
    EXPECT_EQ(next_start->import_ring(logged(dir.path()), {0, 0, 0})->added, 2);
}

// What stands at history.db keeps the history from being used, or is set aside: the user hears
// of it once, with the path, and the timer and its log go on.
struct InTheWay {
    const char* name;
    void (*make)(const std::string& path);
    const char* said;  // part of the message
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class HistoryInTheWayOfTheTimer : public MainWindowHistory,
                                  public ::testing::WithParamInterface<InTheWay> {};

TEST_P(HistoryInTheWayOfTheTimer, IsToldOnceAndTheTimerGoesOn) {
    const InTheWay& c = GetParam();
    WorkDir dir(kFinished);
    c.make(dir.file("history.db"));
    RunHistory history(dir.path());
    DialogRecorder dialogs;
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    finish(window, 1);
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    const std::string& message = dialogs.shown[0].message;
    EXPECT_NE(message.find(dir.path() + "/history.db"), std::string::npos) << message;
    EXPECT_NE(message.find(c.said), std::string::npos) << message;

    finish(window, 1);
    wait_for(300ms);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "told again at the end of a run";
    EXPECT_EQ(logged(dir.path()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryInTheWayOfTheTimer,
    ::testing::Values(
        InTheWay{"a_folder", [](const std::string& path) { fs::create_directory(path); },
                 "通常のファイルではない"},
        InTheWay{"a_damaged_file",
                 [](const std::string& path) { write_file(path, std::string(5000, 'x')); },
                 "history.db.broken-"},
        // Put back from its daily copy, and told from when.
        InTheWay{"a_damaged_file_with_a_copy",
                 [](const std::string& path) {
                     {
                         auto made = HistoryStore::open(fs::path(path).parent_path(), "made");
                         ASSERT_TRUE(made);
                         const auto copied = made->back_up(Date::from_ymd(2026, 12, 14), -1);
                         ASSERT_TRUE(copied.ok() && *copied == BackupStep::Made);
                     }
                     write_file(path, std::string(5000, 'x'));
                 },
                 "2026-12-14 のバックアップ（"},
        InTheWay{"a_read_only_file",
                 [](const std::string& path) {
                     {
                         auto made = HistoryStore::open(fs::path(path).parent_path(), "made");
                         ASSERT_TRUE(made);
                     }
                     fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
                 },
                 "書き込めません"},
        // Not a question of permissions: said as what it is.
        InTheWay{"a_link_to_nowhere",
                 [](const std::string& path) {
                     fs::create_symlink("/nonexistent-folder/history.db", path);
                 },
                 "存在しない場所（/nonexistent-folder/history.db）へのリンク"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither config.ini nor the history may be written (as in a read-only folder): each is told
// once, and the history's notice does not promise that the log keeps the runs.
struct NeitherWritable {
    const char* name;
    bool needs_repair;  // start-up writes config.ini, and says so at once
    std::vector<std::string> said;
};

void PrintTo(const NeitherWritable& c, std::ostream* os) { *os << c.name; }

class NeitherFileWritable : public MainWindowHistory,
                            public ::testing::WithParamInterface<NeitherWritable> {};

TEST_P(NeitherFileWritable, EachIsToldOnceAndTruly) {
    const NeitherWritable& c = GetParam();
    WorkDir dir(c.needs_repair ? "[button]\nbtn1_time = 0\n[timer]\nend_type = 2\n" : kFinished);
    {
        auto made = HistoryStore::open(dir.path(), "made");
        ASSERT_TRUE(made);
    }
    fs::permissions(dir.file("history.db"), fs::perms::owner_read);
    // No write may replace it, even as root.
    fs::permissions(dir.file("config.ini"), fs::perms::owner_read);
    RunHistory history(dir.path());
    DialogRecorder dialogs;
    TestTimer timer(&history);
    MainWindow* window = timer.open_window();
    finish(window, 1);
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() >= 2; }));
    finish(window, 1);
    wait_for(300ms);
    ASSERT_EQ(dialogs.shown.size(), c.said.size());
    for (const std::string& said : c.said) {
        EXPECT_EQ(std::count_if(
                      dialogs.shown.begin(), dialogs.shown.end(),
                      [&](const auto& box) { return box.message.find(said) != std::string::npos; }),
                  1)
            << said;
    }
    for (const auto& box : dialogs.shown)
        EXPECT_EQ(box.message.find("ログ（config.ini）には残ります"), std::string::npos)
            << box.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeitherFileWritable,
    ::testing::Values(
        NeitherWritable{"told_at_the_first_run",
                        false,
                        {"ログを config.ini に保存できませんでした", "履歴と統計には残りません"}},
        NeitherWritable{"told_at_start",
                        true,
                        {"書き込めるようになったときに保存されます", "履歴と統計には残りません"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
