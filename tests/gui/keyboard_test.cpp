// The windows from the keyboard, keys pressed through the X server with a window manager giving
// the focus as a desktop does: Tab in the order the controls stand in every window, Escape
// closing, Enter saving the settings, the chart's bars chosen from the keys, the focus seen on
// the white main window, and the end message coming in front of the timer's other windows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_presets_group.h"
#include "settings_window.h"
#include "statistics_chart.h"
#include "statistics_window.h"
#include "statistics_year_window.h"
#include "test_timer.h"
#include "window_colours.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;

// Presses a key where the focus is, and returns once the toolkit has handled it.
void key(const std::string& name) {
    press("", name);
    settle_input();
}

// The control of window that holds the keyboard's focus: a control made of several widgets (a
// choice) has it in a widget of its own.
wxWindow* focused_control(wxWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window->GetHandle()));
    if (focus == nullptr) return nullptr;
    wxWindow* found = nullptr;
    const std::function<void(wxWindow*)> look = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            auto* widget = static_cast<GtkWidget*>(child->GetHandle());
            if (widget == focus || gtk_widget_is_ancestor(focus, widget)) found = child;
            look(child);
        }
    };
    look(window);
    return found;
}

std::string focused_name() {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr ? focus->GetName().utf8_string() : "";
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { keep_pointer_away(); }
    void TearDown() override { timer_.reset(); }

    MainWindow* open_main(const std::map<std::string, std::string>& values = {}) {
        dir_ = std::make_unique<WorkDir>(config_with(values));
        timer_ = std::make_unique<TestTimer>();
        MainWindow* window = timer_->open_window();
        EXPECT_TRUE(wait_until([window] { return window->IsActive(); }));
        return window;
    }
    SettingsWindow* open_settings(MainWindow* main) {
        click(find_named(main, MainWindow::kSettingsName));
        EXPECT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        EXPECT_TRUE(wait_until([settings] { return settings->IsActive(); }));
        return settings;
    }

    const WindowManager wm_;
    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
};

// The presets, the pause button, then the bottom row left to right; the time is read, not used.
TEST_F(Keyboard, TabGoesThroughTheMainWindowAsItsControlsStand) {
    MainWindow* w = open_main();
    find_named(w, MainWindow::kPresetNames[0])->SetFocus();
    settle_input();
    const std::vector<std::string> expected = {
        MainWindow::kPresetNames[1], MainWindow::kPresetNames[2], MainWindow::kPauseName,
        MainWindow::kMinimiseName,   MainWindow::kLogName,        MainWindow::kSettingsName,
        MainWindow::kHelpName,       MainWindow::kPresetNames[0]};
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        key("Tab");
        seen.push_back(focused_name());
    }
    EXPECT_EQ(seen, expected);
}

// Each control Tab reaches from first stands after the one before: below it, or beside it to the
// right; round the window back to first. Returns how many it reached.
int expect_tab_follows_the_screen(wxWindow* window, const char* first) {
    find_named(window, first)->SetFocus();
    settle_input();
    wxRect before = wxWindow::FindFocus()->GetScreenRect();
    for (int i = 1; i <= 40; ++i) {
        key("Tab");
        const wxWindow* focus = focused_control(window);
        EXPECT_NE(focus, nullptr) << i;
        if (focus == nullptr) return i;
        if (focus->GetName() == first) return i;  // round again
        const wxRect at = focus->GetScreenRect();
        const bool below = at.GetTop() >= before.GetBottom() - 2;
        const bool beside = at.GetLeft() > before.GetLeft() && at.GetTop() < before.GetBottom();
        EXPECT_TRUE(below || beside) << focus->GetName() << " comes before what Tab left";
        before = at;
    }
    ADD_FAILURE() << "Tab never came back to " << first;
    return 40;
}

TEST_F(Keyboard, TabGoesThroughTheSettingsAsTheyStand) {
    SettingsWindow* settings = open_settings(open_main());
    EXPECT_GE(expect_tab_follows_the_screen(settings, SettingsPresetsGroup::kMinutesFieldNames[0]),
              15);
}

// The log, the statistics and the end message, each in front as the user opened it.
TEST_F(Keyboard, TabGoesThroughTheOtherWindowsAsTheyStand) {
    MainWindow* main = open_main({{"button/btn1_time", "0"}, {"timer/end_type", "2"}});
    click(find_named(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    LogWindow* log = open_windows<LogWindow>().front();
    ASSERT_TRUE(wait_until([log] { return log->IsActive(); }));
    EXPECT_EQ(expect_tab_follows_the_screen(log, LogWindow::kTextName), 2);

    click(find_named(log, LogWindow::kStatisticsName));
    ASSERT_TRUE(wait_until([] { return open_windows<StatisticsWindow>().size() == 1; }));
    StatisticsWindow* statistics = open_windows<StatisticsWindow>().front();
    ASSERT_TRUE(wait_until([statistics] { return statistics->IsActive(); }));
    // The span, the chart, the work per task beside it, the day's buttons, the runs, the
    // exports and the year's button (the rest are greyed while no run is chosen; today's later
    // button too).
    EXPECT_EQ(expect_tab_follows_the_screen(statistics, StatisticsWindow::kRangeName), 9);
    // The year at a glance: its map, then the hours.
    click(find_named(statistics, StatisticsWindow::kYearName));
    ASSERT_TRUE(wait_until([] { return open_windows<StatisticsYearWindow>().size() == 1; }));
    StatisticsYearWindow* year = open_windows<StatisticsYearWindow>().front();
    ASSERT_TRUE(wait_until([year] { return year->IsActive(); }));
    EXPECT_EQ(expect_tab_follows_the_screen(year, StatisticsYearWindow::kMapName), 2);
    year->Close();
    statistics->Close();

    timer_->session().start(Preset::Work, StartedBy::Button);
    timer_->send_ticks(1);
    ASSERT_EQ(open_windows<EndPopup>().size(), 1u);
    EndPopup* popup = open_windows<EndPopup>().front();
    ASSERT_TRUE(wait_until([popup] { return popup->IsActive(); }));
    EXPECT_EQ(expect_tab_follows_the_screen(popup, EndPopup::kOkName), 1);
}

TEST_F(Keyboard, EscapeClosesTheSettingsWithoutSavingAndEnterSaves) {
    MainWindow* main = open_main();
    const auto type_minutes = [&](SettingsWindow* settings, const char* minutes) {
        auto* field = named<wxTextCtrl>(settings, SettingsPresetsGroup::kMinutesFieldNames[0]);
        field->SetFocus();
        field->ChangeValue(minutes);
        settle_input();
    };

    type_minutes(open_settings(main), "7");
    key("Escape");
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(timer_->settings().get("button", "btn1_time"), "25");

    // Enter on the Cancel button is the button's own: it cancels.
    SettingsWindow* settings = open_settings(main);
    type_minutes(settings, "8");
    find_named(settings, SettingsWindow::kCancelName)->SetFocus();
    settle_input();
    key("Return");
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(timer_->settings().get("button", "btn1_time"), "25");

    type_minutes(open_settings(main), "9");
    key("Return");
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(timer_->settings().get("button", "btn1_time"), "9");
    EXPECT_EQ(named<wxButton>(main, MainWindow::kPresetNames[0])->GetLabel().utf8_string(), "9分");
}

TEST_F(Keyboard, EscapeClosesTheLogTheStatisticsAndTheEndMessage) {
    MainWindow* main = open_main({{"button/btn1_time", "0"}, {"timer/end_type", "2"}});
    click(find_named(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().front()->IsActive(); }));
    click(find_named(open_windows<LogWindow>().front(), LogWindow::kStatisticsName));
    ASSERT_TRUE(wait_until([] { return open_windows<StatisticsWindow>().size() == 1; }));
    ASSERT_TRUE(wait_until([] { return open_windows<StatisticsWindow>().front()->IsActive(); }));
    key("Escape");
    EXPECT_TRUE(wait_until([] { return open_windows<StatisticsWindow>().empty(); }));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().front()->IsActive(); }));
    key("Escape");
    EXPECT_TRUE(wait_until([] { return open_windows<LogWindow>().empty(); }));

    timer_->session().start(Preset::Work, StartedBy::Button);
    timer_->send_ticks(1);
    ASSERT_EQ(open_windows<EndPopup>().size(), 1u);
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().front()->IsActive(); }));
    key("Escape");
    EXPECT_TRUE(wait_until([] { return open_windows<EndPopup>().empty(); }));
}

// An end while another of the timer's windows is in front: the message comes in front of it.
TEST_F(Keyboard, TheEndMessageComesInFrontOfTheTimersOtherWindows) {
    MainWindow* main = open_main({{"button/btn1_time", "0"}, {"timer/end_type", "2"}});
    click(find_named(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    LogWindow* log = open_windows<LogWindow>().front();
    ASSERT_TRUE(wait_until([log] { return log->IsActive(); }));
    // The user works in it: the desktop may then keep a window that opens on its own behind.
    click(find_named(log, LogWindow::kTextName));
    key("End");
    timer_->session().start(Preset::Work, StartedBy::Button);
    timer_->send_ticks(1);
    ASSERT_EQ(open_windows<EndPopup>().size(), 1u);
    EndPopup* popup = open_windows<EndPopup>().front();
    EXPECT_TRUE(wait_until([popup] { return popup->IsActive(); }));
    EXPECT_FALSE(log->IsActive());
}

}  // namespace

namespace {

// Where the keys are shows on the white main window: each button Tab reaches gets a mark round it
// that stands off the white (3:1 at least, as a control's edge should), and loses it when Tab goes
// on.
// The chart's bars from the keys: Left and Right choose the day before and after, Home and End
// the first and the last; the runs listed follow.
TEST_F(Keyboard, TheArrowKeysChooseTheChartsBars) {
    open_main();
    HistoryFixture history(dir_->path());
    show_statistics_window(history.history());
    ASSERT_TRUE(wait_until([] { return open_windows<StatisticsWindow>().size() == 1; }));
    StatisticsWindow* statistics = open_windows<StatisticsWindow>().front();
    ASSERT_TRUE(wait_until([statistics] { return statistics->IsActive(); }));
    auto* chart = named<StatisticsChart>(statistics, StatisticsWindow::kChartName);
    chart->SetFocus();
    settle_input();
    const Date today = statistics->day();
    ASSERT_EQ(chart->selected(), 6);
    key("Left");
    EXPECT_EQ(statistics->day(), today.plus_days(-1));
    EXPECT_EQ(chart->selected(), 5);
    key("Home");
    EXPECT_EQ(statistics->day(), today.plus_days(-6));
    key("Right");
    EXPECT_EQ(statistics->day(), today.plus_days(-5));
    key("End");
    EXPECT_EQ(statistics->day(), today);
    EXPECT_EQ(focused_name(), StatisticsWindow::kChartName) << "the keys stay with the chart";
    close_all_windows();  // before the history they follow
}

TEST_F(Keyboard, TheFocusShowsOnTheMainWindow) {
    MainWindow* w = open_main();
    const std::vector<const char*> order = {
        MainWindow::kPresetNames[0], MainWindow::kPresetNames[1], MainWindow::kPresetNames[2],
        MainWindow::kPauseName,      MainWindow::kMinimiseName,   MainWindow::kLogName,
        MainWindow::kSettingsName,   MainWindow::kHelpName};
    find_named(w, MainWindow::kHelpName)->SetFocus();
    settle_input();
    key("Tab");
    ASSERT_EQ(focused_name(), order[0]);
    wxImage focused(window_picture(w, "focus_0"), wxBITMAP_TYPE_PNG);
    for (std::size_t i = 0; i < order.size(); ++i) {
        key("Tab");
        const wxImage after(window_picture(w, "focus_" + std::to_string(i + 1)), wxBITMAP_TYPE_PNG);
        const wxRect rect = find_named(w, order[i])->GetRect();
        // What changed when the focus left: the mark, clearly seen against the white.
        long marked = 0;
        for (int y = rect.y; y <= rect.GetBottom(); ++y) {
            for (int x = rect.x; x <= rect.GetRight(); ++x) {
                const wxColour was(focused.GetRed(x, y), focused.GetGreen(x, y),
                                   focused.GetBlue(x, y));
                const wxColour now(after.GetRed(x, y), after.GetGreen(x, y), after.GetBlue(x, y));
                if (was != now && contrast_ratio(was, *wxWHITE) >= 3) ++marked;
            }
        }
        EXPECT_GE(marked, rect.width + rect.height) << order[i] << ": no clear mark of the focus";
        focused = after;
    }
}

}  // namespace
