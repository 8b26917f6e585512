// The settings window's group of the daily goal, in the column further on: the window grows no
// taller for it; a weekday's goal that is no number stops the save with the weekday named and the
// column opened; kept, every day's goal and the weekdays that differ are stored.
#include <gtest/gtest.h>
#include <wx/tglbtn.h>

#include "settings_goal_group.h"
#include "settings_window_fixture.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace settings_window_test {
namespace {

using GoalGroup = SettingsGoalGroup;

wxToggleButton* more(W* f) { return named<wxToggleButton>(f, W::kMoreName); }
wxTextCtrl* goal_day(W* f, int index) {
    return named<wxTextCtrl>(f, GoalGroup::kDayFieldNames[index]);
}

TEST_F(Settings, TheGoalStandsInTheColumnFurtherOnAndTheWindowGrowsNoTaller) {
    for (const Language language : {Language::Japanese, Language::English}) {
        use_language(language);
        // A folder of its own each time: the one before goes first.
        timer_.reset();
        dir_.reset();
        open_main();
        SettingsWindow* f = open_settings();
        const int height = f->GetClientSize().y;
        EXPECT_FALSE(named<wxWindow>(f, GoalGroup::kGoalBoxName)->IsShown());
        click(more(f));
        ASSERT_TRUE(
            wait_until([f] { return named<wxWindow>(f, GoalGroup::kGoalBoxName)->IsShown(); }));
        EXPECT_EQ(f->GetClientSize().y, height);
        const wxRect client(wxPoint(0, 0), f->GetClientSize());
        for (const char* name : GoalGroup::kDayFieldNames)
            EXPECT_TRUE(client.Contains(named<wxWindow>(f, name)->GetRect())) << name;
        wait_for(300ms);  // drawn before the picture
        window_picture(f, std::string("settings_goal_") + language_code(language));
        f->Destroy();
    }
    use_language(Language::Japanese);
}

TEST_F(Settings, AWeekdaysGoalIsCheckedAndTheGoalSaved) {
    open_main();
    SettingsWindow* f = open_settings();
    named<wxTextCtrl>(f, GoalGroup::kGoalFieldName)->ChangeValue("120");
    goal_day(f, 2)->ChangeValue("1500");
    {
        DialogRecorder dialogs;
        click(save(f));
        ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.shown[0].message,
                  "水曜日の目標は0～1440の数字を入力するか、空にしてください\n");
    }
    EXPECT_TRUE(named<wxWindow>(f, GoalGroup::kGoalBoxName)->IsShown()) << "opened to show";
    goal_day(f, 2)->ChangeValue("");
    goal_day(f, 5)->ChangeValue("0");
    goal_day(f, 6)->ChangeValue("30");
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("goal", "work_minutes"), "120");
    EXPECT_EQ(disk.get("goal", "wed"), "");
    EXPECT_EQ(disk.get("goal", "sat"), "0");
    EXPECT_EQ(disk.get("goal", "sun"), "30");
}

}  // namespace
}  // namespace settings_window_test
