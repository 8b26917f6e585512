// The task from the main window, which keeps its fixed layout: the time's menu (a right click on
// the time, the menu key and Shift+F10 from the keyboard) with the recent tasks and the dialog it
// opens, and the task kept in config.ini for the next start.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "gui_test_support.h"
#include "history_fixture.h"
#include "main_window.h"
#include "task_dialog.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;

// The entries of a menu as shown: their labels, a checked one marked with *.
std::vector<std::string> entries_of(wxMenu* menu) {
    std::vector<std::string> entries;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            entries.push_back("-");
            continue;
        }
        std::string label = item->GetItemLabelText().utf8_string();
        if (item->IsCheckable() && item->IsChecked()) label = "*" + label;
        entries.push_back(label);
    }
    return entries;
}

// Notes what the time's menu offers when it opens, and chooses its entry at index (separators
// left out) with the menu's own keys, as a person would, or dismisses it with Escape (-1).
class MenuChooser {
public:
    explicit MenuChooser(MainWindow* window) : window_(window) {
        window_->Bind(wxEVT_MENU_OPEN, &MenuChooser::opened, this);
    }
    ~MenuChooser() { window_->Unbind(wxEVT_MENU_OPEN, &MenuChooser::opened, this); }

    void choose(int index) { index_ = index; }
    std::vector<std::string> shown;
    int opened_count = 0;

private:
    void opened(wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == nullptr) return;
        shown = entries_of(event.GetMenu());
        ++opened_count;
        // From the menu's own loop (GLib's, which the toolkit's posted calls do not reach while
        // a menu is up), once it is on the screen.
        g_idle_add(
            [](gpointer self) {
                static_cast<MenuChooser*>(self)->keys();
                return G_SOURCE_REMOVE;
            },
            this);
    }
    void keys() {
        settle_input();
        for (int i = 0; i <= index_; ++i) press("", "Down");
        press("", index_ < 0 ? "Escape" : "Return");
    }

    MainWindow* window_;
    int index_ = -1;
};

// The task dialog answered as a person who typed text and pressed OK would.
class TypedTask : public wxModalDialogHook {
public:
    explicit TypedTask(std::string text) : text_(std::move(text)) { Register(); }
    ~TypedTask() override { Unregister(); }
    std::string offered;   // what the dialog's list offered, one per line
    std::string at_first;  // what its field held
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override {
        auto* task = dynamic_cast<TaskDialog*>(dialog);
        if (task == nullptr) return wxID_NONE;
        ++asked;
        auto* field = named<wxComboBox>(task, TaskDialog::kFieldName);
        at_first = field->GetValue().utf8_string();
        for (unsigned i = 0; i < field->GetCount(); ++i)
            offered += field->GetString(i).utf8_string() + "\n";
        field->SetValue(wxString::FromUTF8(text_));
        return task->Validate() ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::string text_;
};

std::string stored_task(const std::string& folder) {
    IniFile disk;
    disk.load(folder + "/config.ini");
    return disk.get("task", "current");
}

class MainWindowTask : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    MainWindow* open_window() {
        MainWindow* window = timer_->open_window();
        move_to(window, 100, 100);
        return window;
    }
    // A right click on the time, through the X server; each somewhere else on it, so that the
    // toolkit takes none for the second click of a double click.
    void right_click_time(MainWindow* window) {
        const wxRect time = named<wxWindow>(window, MainWindow::kRemainingName)->GetScreenRect();
        const int across = 8 + (right_clicks_++ % 4) * time.width / 5;
        wxUIActionSimulator().MouseMove(time.GetLeft() + across, time.GetTop() + time.height / 2);
        settle_input();
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        settle_input();
    }
    int right_clicks_ = 0;

    WorkDir dir{config_with({})};
    HistoryFixture fixture{dir.path()};
    std::unique_ptr<TestTimer> timer_ = std::make_unique<TestTimer>(&fixture.history());
};

TEST_F(MainWindowTask, TheTimesMenuOffersTheRecentTasksAndSetsOne) {
    const Date today = fixture.today();
    fixture.record(today.plus_days(-1), 9, 0, 25, Preset::Work);
    FinishedRun older = fixture.record(today.plus_days(-1), 10, 0, 25, Preset::Work);
    FinishedRun newer = fixture.record(today, 9, 0, 25, Preset::Work);
    fixture.history().set_task(older.id, "見直し");
    fixture.history().set_task(newer.id, "資料作成 & 図");
    MainWindow* window = open_window();
    MenuChooser chooser(window);

    // The second task offered: the older one.
    chooser.choose(2);
    right_click_time(window);
    ASSERT_TRUE(wait_until([&] { return timer_->session().task() == "見直し"; }));
    EXPECT_EQ(chooser.shown, (std::vector<std::string>{"作業内容を設定…", "-", "資料作成 & 図",
                                                       "見直し", "-", "*なし"}));
    EXPECT_TRUE(wait_until([&] { return stored_task(dir.path()) == "見直し"; }))
        << "kept for the next start";

    // From the keyboard, wherever the focus is: the menu key, and Shift+F10; none clears it.
    named<wxWindow>(window, MainWindow::kPauseName)->SetFocus();
    settle_input();
    chooser.choose(3);
    press("", "Menu");
    ASSERT_TRUE(wait_until([&] { return timer_->session().task().empty(); }));
    EXPECT_EQ(chooser.shown[3], "*見直し");
    chooser.choose(1);
    press("shift", "F10");
    ASSERT_TRUE(wait_until([&] { return timer_->session().task() == "資料作成 & 図"; }));
    EXPECT_EQ(chooser.opened_count, 3);

    // A right click elsewhere is no way in: the time's alone.
    chooser.choose(-1);
    hover(named<wxWindow>(window, MainWindow::kLogName));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    settle_input();
    wait_for(200ms);
    EXPECT_EQ(chooser.opened_count, 3);
}

TEST_F(MainWindowTask, TheDialogNamesANewTaskAndRefusesOneTooLong) {
    MainWindow* window = open_window();
    MenuChooser chooser(window);
    timer_->session().set_task("前の作業");
    {
        TypedTask typed("  新しい作業\t案  ");
        chooser.choose(0);
        right_click_time(window);
        ASSERT_TRUE(wait_until([&] { return typed.asked == 1; }));
        EXPECT_EQ(typed.at_first, "前の作業");
        EXPECT_EQ(typed.offered, "前の作業\n") << "the current one is offered too";
    }
    EXPECT_EQ(timer_->session().task(), "新しい作業 案");
    EXPECT_TRUE(wait_until([&] { return stored_task(dir.path()) == "新しい作業 案"; }));
    {
        TypedTask typed(std::string(51, 'x'));
        chooser.choose(0);
        right_click_time(window);
        ASSERT_TRUE(wait_until([&] { return typed.asked == 1; }));
    }
    settle_input();
    EXPECT_EQ(timer_->session().task(), "新しい作業 案") << "a refused task changes nothing";

    // The dialog itself says why it stays open.
    TaskDialog dialog(window, "作業内容", "", {});
    dialog.Show();
    named<wxComboBox>(&dialog, TaskDialog::kFieldName)->SetValue(std::string(51, 'y'));
    EXPECT_FALSE(dialog.Validate());
    auto* problem = named<wxStaticText>(&dialog, TaskDialog::kProblemName);
    EXPECT_TRUE(problem->IsShown());
    EXPECT_EQ(problem->GetLabel().utf8_string(), "作業内容は50文字以内で入力してください");
    named<wxComboBox>(&dialog, TaskDialog::kFieldName)->SetValue(std::string(50, 'y'));
    EXPECT_TRUE(dialog.Validate());
}

// The task is the timer's, not the window's: a new timer in the folder starts with it, and the
// run it finishes records it.
TEST_F(MainWindowTask, TheNextStartBeginsWithTheTaskKept) {
    write_file(dir.file("config.ini"), config_with({{"button/btn1_time", "0"},
                                                    {"timer/end_type", "2"},
                                                    {"task/current", "続きの作業"}}));
    timer_ = std::make_unique<TestTimer>(&fixture.history());
    MainWindow* window = open_window();
    EXPECT_EQ(timer_->session().task(), "続きの作業");
    DialogRecorder end_popups;
    click(named<wxWindow>(window, MainWindow::kPresetNames[0]));
    ASSERT_TRUE(wait_until(
        [&] { return fixture.history().store()->runs_on(fixture.today())->size() == 1; }, 5s));
    EXPECT_EQ(fixture.history().store()->runs_on(fixture.today())->front().task, "続きの作業");
}

}  // namespace
