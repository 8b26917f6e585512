#include "log_window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "end_popup.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "x_window.h"

namespace {

using namespace std::chrono_literals;

class LogWindows : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }
};

std::string log_config(const std::string& max, const std::string& current,
                       const std::string& slots) {
    return config_with({{"timer_log/max", max}, {"timer_log/current", current}}) + slots;
}

TEST_F(LogWindows, ShowsTheStoredLogNewestFirstInAWindowOfTheRightSize) {
    struct Case {
        std::string max;
        int height;
        const char* listing;
    } cases[] = {{"5", 100, "時間,開始時間,終了時間\nb\na\n"},
                 {"1", 20, "時間,開始時間,終了時間\na\n"},
                 {"20", 400, "時間,開始時間,終了時間\nb\na\n"},
                 {"200", 400, "時間,開始時間,終了時間\nb\na\n"}};
    for (const auto& c : cases) {
        WorkDir dir(log_config(c.max, "3", "[timer_log]\nlog1 = a\nlog2 = b\n"));
        auto* log = new LogWindow();
        log->Show();
        wait_until([log] { return log->IsShownOnScreen(); });
        EXPECT_EQ(log->GetSize(), wxSize(350, c.height)) << c.max;
        EXPECT_EQ(log->GetPosition(), wxPoint(100, 100));
        EXPECT_EQ(log->GetTitle().utf8_string(), "タイムログ");
        EXPECT_EQ(log->GetParent(), nullptr);
        EXPECT_EQ(named<wxTextCtrl>(log, LogWindow::kTextName)->GetValue().utf8_string(),
                  c.listing);
        // The text fills the window rather than running past its edges.
        EXPECT_EQ(named<wxTextCtrl>(log, LogWindow::kTextName)->GetSize(), log->GetClientSize())
            << c.max;
        if (c.max == "5") screenshot("log_window");
        close_all_windows();
    }
}

TEST_F(LogWindows, OpensOnBrokenFilesWithoutCrashing) {
    const char* files[] = {
        "",
        "[timer_log]\nlog1 = a\n",
        "[timer_log]\nmax = x\ncurrent = y\nlog1 = a\n",
        "[timer_log]\nmax = 0\ncurrent = 1\nlog1 = a\n",
        "[timer_log]\nmax = 99999999999999\ncurrent = 5\nlog1 = a\n",
        "\xFF\xFE garbage \x01\x02",
    };
    for (const char* file : files) {
        WorkDir dir(file);
        auto* log = new LogWindow();
        log->Show();
        const std::string text =
            named<wxTextCtrl>(log, LogWindow::kTextName)->GetValue().utf8_string();
        EXPECT_EQ(text.rfind("時間,開始時間,終了時間\n", 0), 0u) << file;
        // Only listing: the file is never changed by opening a log window.
        EXPECT_EQ(read_file("config.ini"), file);
        close_all_windows();
    }
    WorkDir none(nullptr);
    auto* log = new LogWindow();
    EXPECT_EQ(named<wxTextCtrl>(log, LogWindow::kTextName)->GetValue().utf8_string(),
              "時間,開始時間,終了時間\n");
}

TEST_F(LogWindows, EachClickOpensAnotherWindowFilledFromTheFileAtThatMoment) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    auto* main = new MainWindow();
    main->Show();
    click(named<wxWindow>(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    LogWindow* before = open_windows<LogWindow>().front();

    click(named<wxWindow>(main, MainWindow::kPresetNames[0]));
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }, 4s));
    click(named<wxWindow>(open_windows<EndPopup>().front(),
                          EndPopup::kOkName));  // it stands in front of the log button
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().empty(); }));
    click(named<wxWindow>(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 2; }));
    LogWindow* after = open_windows<LogWindow>()[0] == before ? open_windows<LogWindow>()[1]
                                                              : open_windows<LogWindow>()[0];
    EXPECT_EQ(named<wxTextCtrl>(before, LogWindow::kTextName)->GetValue().utf8_string(),
              "時間,開始時間,終了時間\n");
    const std::string listed =
        named<wxTextCtrl>(after, LogWindow::kTextName)->GetValue().utf8_string();
    EXPECT_NE(listed.find("\n0分,"), std::string::npos) << listed;
}

TEST_F(LogWindows, OutliveTheMainWindow) {
    WorkDir dir(config_with({}));
    auto* main = new MainWindow();
    main->Show();
    click(named<wxWindow>(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    main->Close(true);
    ASSERT_TRUE(wait_until([] { return open_windows<MainWindow>().empty(); }));
    EXPECT_EQ(open_windows<LogWindow>().size(), 1u);
}

// The real program: closing the main window leaves an open log window and the process running,
// which ends once that window is closed too. Meanwhile a second start opens a new main window.
TEST(LogWindowProcess, KeepsTheProgramRunningUntilClosed) {
    WorkDir dir(config_with({}));
    Program timer;
    std::vector<std::string> windows = wait_for_windows(1);
    ASSERT_EQ(windows.size(), 1u);
    const std::string main_id = windows[0];

    // The log button is the second of the four in the bottom row.
    click_bottom_row(main_id, 1, 4);
    windows = wait_for_windows(2);
    ASSERT_EQ(windows.size(), 2u);
    const std::string log_id = windows[0] == main_id ? windows[1] : windows[0];

    // As a window manager's close box does.
    const auto close_window = [](const std::string& id) {
        run(TEST_BIN_DIR "/x_close_window " + id);
    };
    close_window(main_id);
    EXPECT_EQ(wait_for_windows(1), std::vector<std::string>{log_id});
    EXPECT_FALSE(timer.wait(500ms)) << "the program ended with a log window open";

    // The way back to the timer: start it again.
    Program again;
    EXPECT_EQ(again.exit_code(), 0);
    windows = wait_for_windows(2);
    ASSERT_EQ(windows.size(), 2u) << "no new main window";
    const std::string new_main = windows[0] == log_id ? windows[1] : windows[0];
    close_window(new_main);
    EXPECT_EQ(wait_for_windows(1), std::vector<std::string>{log_id});

    close_window(log_id);
    const auto status = timer.wait(5s);
    ASSERT_TRUE(status) << "the program kept running after its last window closed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
