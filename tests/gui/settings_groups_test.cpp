// The settings window's groups: those that came later stand beside the rows that were there
// before; each group shows its rows of the settings table and gives them back; the options the
// desktop cannot follow are greyed; and the window follows the session by itself.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hook_runner.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "setting_table.h"
#include "settings_form.h"
#include "settings_goal_group.h"
#include "settings_group.h"
#include "settings_layout.h"
#include "settings_window_fixture.h"
#include "sound_player.h"
#include "timer_session.h"

namespace settings_window_test {
namespace {

// The cycle's group came below the rows that were there, and the language's below it: with the
// cycle's gone, not one of the rows above moves.
// The groups that came later (the cycle, the user away or busy, the break screen, the media
// players, the language) stand beside the rows that were there before, one above the other, and
// move none of them; those of the day's shape stand in a column further on. The sounds
// stand below the rows, in their column.
TEST_F(Settings, TheLaterGroupsStandBesideEveryRowAndMoveNone) {
    open_main();
    SettingsWindow* f = open_settings();
    wxWindow* panel = save(f)->GetParent();
    const std::vector<const char*> boxes{CycleGroup::kCycleBoxName, PresenceGroup::kPresenceBoxName,
                                         BreakScreenGroup::kBoxName, MediaGroup::kMediaBoxName,
                                         LanguageGroup::kLanguageBoxName};
    std::vector<wxWindow*> later;
    for (const char* name : {CycleGroup::kCycleBoxName,
                             CycleGroup::kLongBreakEveryLabelName,
                             CycleGroup::kLongBreakEveryFieldName,
                             CycleGroup::kAutoStartBreaksName,
                             CycleGroup::kAutoStartWorkName,
                             CycleGroup::kPauseOnLockName,
                             CycleGroup::kLockNoteName,
                             CycleGroup::kNotifyName,
                             CycleGroup::kExtendMinutesLabelName,
                             CycleGroup::kExtendMinutesFieldName,
                             PresenceGroup::kPresenceBoxName,
                             PresenceGroup::kIdleMinutesLabelName,
                             PresenceGroup::kIdleMinutesFieldName,
                             PresenceGroup::kStartWorkOnActivityName,
                             PresenceGroup::kIdleNoteName,
                             PresenceGroup::kQuietWhenBusyName,
                             PresenceGroup::kBusyNoteName,
                             MediaGroup::kMediaBoxName,
                             MediaGroup::kPauseAtBreaksName,
                             MediaGroup::kResumeAtInputName,
                             LanguageGroup::kLanguageBoxName,
                             LanguageGroup::kLanguageName,
                             LanguageGroup::kLanguageNoteName,
                             W::kMoreName,
                             HoursGroup::kHoursBoxName,
                             HoursGroup::kPauseUntilLabelName,
                             HoursGroup::kPauseUntilFieldName,
                             HooksGroup::kHooksBoxName,
                             HooksGroup::kHooksNoteName,
                             HooksGroup::kHookListName,
                             HooksGroup::kErrorTailName,
                             HooksGroup::kSampleName,
                             HooksGroup::kTimeoutLabelName,
                             HooksGroup::kTimeoutFieldName,
                             BreakScreenGroup::kBoxName,
                             BreakScreenGroup::kModeName,
                             BreakScreenGroup::kPostponeMinutesLabelName,
                             BreakScreenGroup::kPostponeMinutesFieldName,
                             BreakScreenGroup::kPostponesInARowLabelName,
                             BreakScreenGroup::kPostponesInARowFieldName}) {
        later.push_back(named<wxWindow>(f, name));
    }
    for (std::size_t day = 0; day < std::size(HoursGroup::kDayFieldNames); ++day) {
        later.push_back(named<wxWindow>(f, HoursGroup::kDayLabelNames[day]));
        later.push_back(named<wxWindow>(f, HoursGroup::kDayFieldNames[day]));
    }
    for (const char* name : {SettingsGoalGroup::kGoalBoxName, SettingsGoalGroup::kGoalLabelName,
                             SettingsGoalGroup::kGoalFieldName})
        later.push_back(named<wxWindow>(f, name));
    for (std::size_t day = 0; day < SettingsGoalGroup::kDayFieldNames.size(); ++day) {
        later.push_back(named<wxWindow>(f, SettingsGoalGroup::kDayLabelNames[day]));
        later.push_back(named<wxWindow>(f, SettingsGoalGroup::kDayFieldNames[day]));
    }
    const auto is_later = [&](wxWindow* w) {
        return std::find(later.begin(), later.end(), w) != later.end();
    };
    int left_of_later = std::numeric_limits<int>::max();
    for (wxWindow* w : later) {
        if (w->IsShown()) left_of_later = std::min(left_of_later, w->GetRect().GetLeft());
    }
    std::vector<std::pair<wxWindow*, wxRect>> rows;
    for (wxWindow* child : panel->GetChildren()) {
        if (is_later(child)) continue;
        // The buttons stand below both columns: the taller one places them.
        if (child->GetName() == W::kCancelName || child->GetName() == W::kSaveName) continue;
        rows.emplace_back(child, child->GetRect());
        EXPECT_LT(child->GetRect().GetRight(), left_of_later) << child->GetName();
    }
    EXPECT_GE(rows.size(), 16u);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_LE(named<wxWindow>(f, boxes[i - 1])->GetRect().GetBottom(),
                  named<wxWindow>(f, boxes[i])->GetRect().GetTop())
            << boxes[i];
    }
    const wxRect client(wxPoint(0, 0), f->GetClientSize());
    for (wxWindow* w : later) {
        if (w->IsShown()) {
            EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetName();
        }
    }
    wait_for(300ms);  // drawn before the picture
    screenshot("settings_window_later_groups");

    const int width = panel->GetSizer()->GetMinSize().x;
    for (wxWindow* w : later) w->Hide();
    panel->Layout();
    EXPECT_LT(panel->GetSizer()->GetMinSize().x, width) << "the groups took room";
    for (const auto& [child, rect] : rows) EXPECT_EQ(child->GetRect(), rect) << child->GetName();
}

TEST_F(Settings, CycleValuesShowValidateAndSave) {
    open_main({{"cycle/long_break_every", "150"},
               {"cycle/auto_start_breaks", "yes"},
               {"cycle/auto_start_work", "False"},
               {"cycle/notify", "False"}});
    SettingsWindow* f = open_settings();
    EXPECT_EQ(label(f, CycleGroup::kLongBreakEveryLabelName),
              "長い休憩までの回数\uFF080\uFF5E99\uFF09\uFF1A");
    EXPECT_EQ(check_box(f, CycleGroup::kAutoStartBreaksName)->GetLabel().utf8_string(),
              "休憩を自動で開始する");
    EXPECT_EQ(check_box(f, CycleGroup::kAutoStartWorkName)->GetLabel().utf8_string(),
              "作業を自動で開始する");
    EXPECT_EQ(check_box(f, CycleGroup::kPauseOnLockName)->GetLabel().utf8_string(),
              "画面のロック中は作業時間を一時停止する");
    EXPECT_EQ(check_box(f, CycleGroup::kNotifyName)->GetLabel().utf8_string(),
              "終了時にデスクトップ通知を表示する");
    // A hand-edited count out of range is shown whole, to be corrected.
    EXPECT_EQ(text(long_break_every(f)), "150");
    EXPECT_TRUE(check_box(f, CycleGroup::kAutoStartBreaksName)->GetValue());
    EXPECT_FALSE(check_box(f, CycleGroup::kAutoStartWorkName)->GetValue());
    EXPECT_FALSE(check_box(f, CycleGroup::kPauseOnLockName)->GetValue());
    EXPECT_FALSE(check_box(f, CycleGroup::kNotifyName)->GetValue());

    const std::string before = read_file("config.ini");
    DialogRecorder dialogs;
    for (const auto& [typed, said] :
         {std::make_pair("150", "長い休憩までの回数は0～99の数字を入力してください\n"),
          std::make_pair("x", "長い休憩までの回数は数字を入力してください\n")}) {
        long_break_every(f)->ChangeValue(typed);
        dialogs.shown.clear();
        click(save(f));
        ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.shown[0].message, said);
    }
    EXPECT_EQ(read_file("config.ini"), before);

    long_break_every(f)->ChangeValue(L"\uFF10");
    check_box(f, CycleGroup::kAutoStartBreaksName)->SetValue(false);
    check_box(f, CycleGroup::kAutoStartWorkName)->SetValue(true);
    check_box(f, CycleGroup::kNotifyName)->SetValue(true);
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("cycle", "long_break_every"), "\uFF10");
    EXPECT_EQ(disk.get("cycle", "auto_start_breaks"), "False");
    EXPECT_EQ(disk.get("cycle", "auto_start_work"), "True");
    EXPECT_EQ(disk.get("cycle", "pause_on_lock"), "False");
    EXPECT_EQ(disk.get("cycle", "notify"), "True");
}

// The media players' options: off as a fresh file has them, the second greyed until the first is
// chosen (a click, as a user makes it), and both saved.
TEST_F(Settings, MediaOptionsShowGreyAndSave) {
    open_main();
    SettingsWindow* f = open_settings();
    wxCheckBox* pause = check_box(f, MediaGroup::kPauseAtBreaksName);
    wxCheckBox* resume = check_box(f, MediaGroup::kResumeAtInputName);
    EXPECT_EQ(pause->GetLabel().utf8_string(), "休憩中は再生中のメディアを一時停止する");
    EXPECT_EQ(resume->GetLabel().utf8_string(), "休憩後、最初の操作で再開する");
    EXPECT_FALSE(pause->GetValue());
    EXPECT_FALSE(resume->GetValue());
    EXPECT_FALSE(resume->IsEnabled()) << "nothing to resume without the pause";

    click(pause);
    ASSERT_TRUE(wait_until([&] { return resume->IsEnabled(); }));
    EXPECT_TRUE(pause->GetValue());
    click(resume);
    ASSERT_TRUE(wait_until([&] { return resume->GetValue(); }));
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("media", "pause_at_breaks"), "True");
    EXPECT_EQ(disk.get("media", "resume_at_input"), "True");

    // Opened again, off again: the choice of the second stays, greyed.
    f = open_settings();
    click(check_box(f, MediaGroup::kPauseAtBreaksName));
    ASSERT_TRUE(
        wait_until([&] { return !check_box(f, MediaGroup::kResumeAtInputName)->IsEnabled(); }));
    EXPECT_TRUE(check_box(f, MediaGroup::kResumeAtInputName)->GetValue());
}

// --- each group on a panel of its own ---

class SettingsGroups : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }
};

// A value for every row the window edits, none its row's default and no two numbers alike: what a
// group gives back of a row is told apart from the default, and from another row's.
SettingsForm every_row_changed() {
    SettingsForm form;
    for (std::size_t i = 0; i < std::size(setting::kAll); ++i) {
        const Setting& row = *setting::kAll[i];
        if (!row.in_form) continue;
        switch (row.type) {
            case SettingType::Number: {
                // A row of a short range takes its largest number, which no other row holds.
                const long distinct = row.min + 2 * static_cast<long>(i) + 1;
                form.set_text(row, std::to_string(distinct <= row.max ? distinct : row.max));
                break;
            }
            case SettingType::Choice:
                form.set_choice(row, row.choices);
                break;
            case SettingType::Flag:
                form.set_flag(row, !form.flag(row));
                break;
            case SettingType::Text:
                form.set_text(row, "休憩です");
                break;
            case SettingType::Language:
                form.set_text(row, "en");
                break;
            case SettingType::Hours:
                form.set_text(row, std::to_string(10 + i % 10) + ":00-23:00");
                break;
            case SettingType::TimeOfDay:
                form.set_text(row, "07:45");
                break;
            case SettingType::Word:
                form.set_text(row, row.words[row.word_count - 1]);
                break;
        }
        EXPECT_NE(form.text(row), SettingsForm().text(row)) << row.key;
    }
    EXPECT_EQ(validate_form(form), "");
    return form;
}

using MakeGroup =
    std::function<std::unique_ptr<SettingsGroup>(SettingsLayout&, const SettingsForm&)>;

// A group that needs nothing besides the form.
template <typename Group>
MakeGroup from_the_form() {
    return [](SettingsLayout& layout, const SettingsForm& form) {
        return std::make_unique<Group>(layout, form);
    };
}

// Every group the window holds, with what each needs besides the form.
std::vector<std::pair<const char*, MakeGroup>> every_group(SoundPlayer& sounds,
                                                           HookRunner& runner) {
    return {
        {"presets", from_the_form<PresetsGroup>()},
        {"log", from_the_form<LogGroup>()},
        {"end notice",
         [&sounds](SettingsLayout& layout, const SettingsForm& form) {
             return std::make_unique<EndNoticeGroup>(layout, form, sounds);
         }},
        {"hot keys",
         [](SettingsLayout& layout, const SettingsForm& form) {
             return std::make_unique<KeysGroup>(layout, form, "note");
         }},
        {"cycle", from_the_form<CycleGroup>()},
        {"presence", from_the_form<PresenceGroup>()},
        {"media", from_the_form<MediaGroup>()},
        {"language", from_the_form<LanguageGroup>()},
        {"hours", from_the_form<HoursGroup>()},
        {"goal", from_the_form<SettingsGoalGroup>()},
        {"hooks",
         [&runner](SettingsLayout& layout, const SettingsForm& form) {
             return std::make_unique<HooksGroup>(layout, form, runner,
                                                 [](HookEvent) { return HookCall(); });
         }},
        {"break screen", from_the_form<BreakScreenGroup>()},
        {"sounds",
         [&sounds](SettingsLayout& layout, const SettingsForm& form) {
             return std::make_unique<SoundGroup>(layout, form, sounds, [] { return 1; });
         }},
    };
}

// Each group shows the form's values of its rows and gives back exactly those; together they give
// back every row the window edits, each row from one group only.
TEST_F(SettingsGroups, EachGivesBackWhatItShowsAndTogetherEveryRowOnce) {
    const SettingsForm shown = every_row_changed();
    SoundPlayer sounds;
    const IniFile settings;
    HookRunner runner(std::filesystem::current_path().string(), settings);
    std::map<const Setting*, std::string> given_by;
    for (const auto& [name, make] : every_group(sounds, runner)) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, name);
        auto* panel = new wxPanel(frame);
        SettingsLayout layout(panel);
        std::unique_ptr<SettingsGroup> group = make(layout, shown);
        layout.finish(new wxButton(panel, wxID_ANY, "1"), new wxButton(panel, wxID_ANY, "2"));
        SettingsForm back;
        group->put_into(back);
        for (const Setting* row : setting::kAll) {
            if (!row->in_form || back.text(*row) == SettingsForm().text(*row)) continue;
            EXPECT_EQ(back.text(*row), shown.text(*row)) << name << ": " << row->key;
            const auto [first, only] = given_by.emplace(row, name);
            EXPECT_TRUE(only) << row->key << " given back by " << first->second << " and " << name;
        }
        frame->Destroy();
    }
    for (const Setting* row : setting::kAll) {
        if (row->in_form) {
            EXPECT_EQ(given_by.count(row), 1u) << row->key << " given back by none";
        }
    }
}

// What the desktop cannot tell greys its options with a note; the window is laid out again only
// when a note came or went.
TEST_F(SettingsGroups, TheOptionsTheDesktopCannotFollowAreGreyedWithANote) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "groups");
    auto* panel = new wxPanel(frame);
    SettingsLayout layout(panel);
    const SettingsForm form;
    CycleGroup cycle(layout, form);
    PresenceGroup presence(layout, form);
    layout.finish(new wxButton(panel, wxID_ANY, "1"), new wxButton(panel, wxID_ANY, "2"));
    const auto enabled = [panel](const char* name) {
        return named<wxWindow>(panel, name)->IsEnabled();
    };
    const auto note_shown = [panel](const char* name) {
        return named<wxWindow>(panel, name)->IsShown();
    };

    const struct {
        bool detectable, laid_out;
    } lock_cases[] = {{true, false}, {false, true}, {false, false}, {true, true}};
    for (const auto& c : lock_cases) {
        EXPECT_EQ(cycle.show_lock_detectable(c.detectable), c.laid_out) << c.detectable;
        EXPECT_EQ(enabled(CycleGroup::kPauseOnLockName), c.detectable);
        EXPECT_EQ(note_shown(CycleGroup::kLockNoteName), !c.detectable);
    }

    const struct {
        bool idle, busy, laid_out;
    } presence_cases[] = {{true, true, false},   {false, true, true}, {false, false, true},
                          {false, false, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : presence_cases) {
        const std::string seen = std::to_string(c.idle) + std::to_string(c.busy);
        EXPECT_EQ(presence.show_detectable(c.idle, c.busy), c.laid_out) << seen;
        for (const char* name :
             {PresenceGroup::kIdleMinutesLabelName, PresenceGroup::kIdleMinutesFieldName,
              PresenceGroup::kStartWorkOnActivityName})
            EXPECT_EQ(enabled(name), c.idle) << seen << " " << name;
        EXPECT_EQ(enabled(PresenceGroup::kQuietWhenBusyName), c.busy) << seen;
        EXPECT_EQ(note_shown(PresenceGroup::kIdleNoteName), !c.idle) << seen;
        EXPECT_EQ(note_shown(PresenceGroup::kBusyNoteName), !c.busy) << seen;
    }
    frame->Destroy();
}

// --- the window on the session, with no main window ---

// Opened on the session alone, the window asks it to follow the lock, input and being busy, shows
// what it learns (here, with no logind and no screen saver, that the lock cannot be followed),
// and tells the session of a save itself.
TEST(SettingsWindowOnTheSession, AsksToWatchShowsWhatItLearnsAndTellsASave) {
    const PrivateBus system;
    const PrivateBus bus;
    const ScopedEnv system_address("DBUS_SYSTEM_BUS_ADDRESS", system.address().c_str());
    const ScopedEnv session_address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    const ScopedEnv session_id("XDG_SESSION_ID", "7");
    WorkDir dir(config_with({{"cycle/long_break_every", "4"}}));
    TestTimer timer;
    TimerSession& session = timer.session();
    ASSERT_FALSE(session.lock_detectable().has_value()) << "followed before anything asked";
    session.start(Preset::Work, StartedBy::Button);
    ASSERT_EQ(session.next_period(), Preset::ShortBreak);

    int saved = 0;
    auto* window = new SettingsWindow(
        nullptr, {session, timer.settings(), timer.timer().sounds(), timer.timer().hooks()},
        wxString(), [&saved] { ++saved; });
    window->Show();
    ASSERT_TRUE(wait_until([&] { return window->IsShownOnScreen(); }));
    ASSERT_TRUE(wait_until([&] {
        return session.lock_detectable().has_value() && session.idle_detectable().has_value() &&
               session.busy_detectable().has_value();
    }));
    settle_input();
    EXPECT_EQ(session.lock_detectable(), false);
    EXPECT_FALSE(named<wxWindow>(window, CycleGroup::kPauseOnLockName)->IsEnabled());
    EXPECT_TRUE(named<wxWindow>(window, CycleGroup::kLockNoteName)->IsShown());
    EXPECT_EQ(named<wxWindow>(window, PresenceGroup::kIdleMinutesFieldName)->IsEnabled(),
              *session.idle_detectable());
    EXPECT_EQ(named<wxWindow>(window, PresenceGroup::kQuietWhenBusyName)->IsEnabled(),
              *session.busy_detectable());

    long_break_every(window)->ChangeValue("1");
    click(save(window));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(session.next_period(), Preset::LongBreak) << "the session was not told of the save";
    // Gone, it is no longer told: the session tells its observers again.
    session.settings_changed();
}

}  // namespace
}  // namespace settings_window_test
