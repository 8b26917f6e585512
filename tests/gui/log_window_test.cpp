#include "log_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "end_popup.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "test_timer.h"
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

// Whether every line of the text is in sight, with nothing to scroll to.
bool shows_every_line(wxTextCtrl* text) {
    GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(text->GetHandle())));
    GdkRectangle visible{};
    gtk_text_view_get_visible_rect(view, &visible);
    GtkTextIter last;
    gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(view), &last);
    gtk_text_iter_backward_char(&last);  // onto the last line's line feed
    int top = 0;
    int height = 0;
    gtk_text_view_get_line_yrange(view, &last, &top, &height);
    return visible.y == 0 && top + height <= visible.height;
}

TEST_F(LogWindows, ShowsTheStoredLogNewestFirstWithEveryLineInSight) {
    // The window grows with the log's size: a short log, full logs, a short log of a long ring.
    const struct {
        int max;
        int entries;
    } cases[] = {{5, 2}, {10, 10}, {20, 20}, {200, 2}};
    for (const auto& c : cases) {
        std::string slots = "[timer_log]\n";
        std::string listing;
        for (int n = 1; n <= c.entries; ++n) {
            slots += "log" + std::to_string(n) + " = e" + std::to_string(n) + "\n";
            listing = "e" + std::to_string(n) + "\n" + listing;
        }
        const int current = c.entries == c.max ? 1 : c.entries + 1;
        WorkDir dir(log_config(std::to_string(c.max), std::to_string(current), slots));
        auto* log = new LogWindow();
        log->Show();
        wait_until([log] { return log->IsShownOnScreen(); });
        // The text's lines are measured on idle: until nothing is left to do.
        wait_until([] { return !g_main_context_pending(nullptr); });
        EXPECT_EQ(log->GetPosition(), wxPoint(100, 100));
        EXPECT_EQ(log->GetTitle().utf8_string(), "タイムログ");
        EXPECT_EQ(log->GetParent(), nullptr);
        auto* text = named<wxTextCtrl>(log, LogWindow::kTextName);
        EXPECT_EQ(text->GetValue().utf8_string(), "時間,開始時間,終了時間\n" + listing) << c.max;
        EXPECT_TRUE(shows_every_line(text)) << c.max;
        // The text fills the window's width rather than running past its edges, and the
        // statistics button below it takes nothing of its room.
        EXPECT_EQ(text->GetSize().x, log->GetClientSize().x) << c.max;
        EXPECT_EQ(text->GetSize().y, std::min(20 * c.max, 400)) << c.max;
        const wxRect button = named<wxButton>(log, LogWindow::kStatisticsName)->GetRect();
        EXPECT_GE(button.y, text->GetRect().GetBottom()) << c.max;
        EXPECT_TRUE(wxRect(wxPoint(0, 0), log->GetClientSize()).Contains(button)) << c.max;
        if (c.max == 5) screenshot("log_window");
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
    // Without a history there are no statistics to open.
    EXPECT_FALSE(named<wxButton>(log, LogWindow::kStatisticsName)->IsEnabled());
}

TEST_F(LogWindows, EachClickOpensAnotherWindowFilledFromTheFileAtThatMoment) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    TestTimer timer;
    MainWindow* main = timer.open_window();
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
    TestTimer timer;
    MainWindow* main = timer.open_window();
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
