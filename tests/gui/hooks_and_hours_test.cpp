// The settings window's column of working hours and hooks: hidden until asked for (and opened by
// a save it stops); the hooks found, each with its last run and the end of its error output, one
// run with a sample event from there; the hours checked in the user's language and saved, which
// the session follows at once. And the wall clock's alarm that wakes the session.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/choice.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <filesystem>

#include "hook_texts.h"
#include "settings_window_fixture.h"
#include "ui_text.h"
#include "wall_clock_alarm.h"

namespace settings_window_test {
namespace {

wxToggleButton* more(W* f) { return named<wxToggleButton>(f, W::kMoreName); }
wxChoice* hook_list(W* f) { return named<wxChoice>(f, HooksGroup::kHookListName); }
wxTextCtrl* day(W* f, int index) { return named<wxTextCtrl>(f, HoursGroup::kDayFieldNames[index]); }

void write_hook(const std::string& name, const std::string& script) {
    std::filesystem::create_directories("hooks");
    write_file("hooks/" + name, script);
    ::chmod(("hooks/" + name).c_str(), 0755);
}

void press_more(W* f) {
    click(more(f));
    ASSERT_TRUE(
        wait_until([f] { return named<wxWindow>(f, HoursGroup::kHoursBoxName)->IsShown(); }));
}

std::vector<std::string> listed(W* f) {
    std::vector<std::string> lines;
    for (const wxString& line : hook_list(f)->GetStrings()) lines.push_back(line.utf8_string());
    return lines;
}

TEST_F(Settings, TheColumnOfHoursAndHooksOpensWhenAskedAndTheWindowGrows) {
    open_main();
    SettingsWindow* f = open_settings();
    const int width = f->GetClientSize().x;
    EXPECT_FALSE(named<wxWindow>(f, HoursGroup::kHoursBoxName)->IsShown());
    EXPECT_FALSE(named<wxWindow>(f, HooksGroup::kHooksBoxName)->IsShown());
    press_more(f);
    EXPECT_TRUE(named<wxWindow>(f, HooksGroup::kHooksBoxName)->IsShown());
    EXPECT_GT(f->GetClientSize().x, width);
    const wxRect client(wxPoint(0, 0), f->GetClientSize());
    EXPECT_TRUE(client.Contains(named<wxWindow>(f, HooksGroup::kTimeoutFieldName)->GetRect()));
    click(more(f));
    ASSERT_TRUE(
        wait_until([f] { return !named<wxWindow>(f, HoursGroup::kHoursBoxName)->IsShown(); }));
    EXPECT_EQ(f->GetClientSize().x, width);
}

// The hooks there, each with its last run; the one chosen runs with a sample event, and the list
// follows it to its end, with the end of what it wrote to its standard error.
TEST_F(Settings, ListsTheHooksAndRunsTheChosenOneWithASample) {
    open_main();
    write_hook("work-started", "#!/bin/sh\necho \"started $WBTIMER_SAMPLE\" > sample-ran\n");
    write_hook("break-ended",
               "#!/bin/sh\necho 'first line' >&2\necho \"no player for $WBTIMER_PERIOD\" >&2\n"
               "exit 3\n");
    SettingsWindow* f = open_settings();
    press_more(f);
    EXPECT_EQ(listed(f), (std::vector<std::string>{"work-started：まだ実行していません",
                                                   "break-ended：まだ実行していません"}));
    hook_list(f)->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, hook_list(f)->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(hook_list(f));
    hook_list(f)->ProcessWindowEvent(chosen);
    click(named<wxButton>(f, HooksGroup::kSampleName));
    ASSERT_TRUE(wait_until([f] { return listed(f)[1] == "break-ended：終了コード 3（サンプル）"; }))
        << listed(f)[1];
    EXPECT_EQ(named<wxTextCtrl>(f, HooksGroup::kErrorTailName)->GetValue().utf8_string(),
              "first line\nno player for short-break");
    wait_for(300ms);  // drawn before the picture
    screenshot("settings_hooks_listed");

    // A real event runs its hook as well, and the list follows it.
    timer_->session().start(Preset::Work, StartedBy::Button);
    ASSERT_TRUE(wait_until([f] { return listed(f)[0] == "work-started：終了コード 0"; }))
        << listed(f)[0];
    EXPECT_EQ(read_file("sample-ran"), "started 0\n");
}

// A range that cannot be kept stops the save with the day named, in the user's language, and
// opens the column to show it; kept, it is stored and the session follows it at once.
TEST_F(Settings, WorkingHoursAreCheckedInTheUsersLanguageAndFollowedOnceSaved) {
    for (const Language language : {Language::Japanese, Language::English}) {
        use_language(language);
        // A folder of its own each time: the one before goes first.
        timer_.reset();
        dir_.reset();
        open_main();
        SettingsWindow* f = open_settings();
        day(f, 0)->ChangeValue("18:00-09:00");
        {
            DialogRecorder dialogs;
            click(save(f));
            ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
            EXPECT_EQ(dialogs.shown[0].message,
                      language == Language::Japanese
                          ? "月曜日の作業時間帯「18:00-09:00」は終わりが始まりより前です。日を"
                            "またぐときは 22:00-02:00+1 のように入力してください\n"
                          : "Monday's working hours: “18:00-09:00” ends before it begins; enter "
                            "a range past midnight as 22:00-02:00+1\n");
        }
        EXPECT_TRUE(named<wxWindow>(f, HoursGroup::kHoursBoxName)->IsShown()) << "opened to show";
        EXPECT_TRUE(more(f)->GetValue());
        screenshot(std::string("settings_hours_refused_") + language_code(language));
        // Every day from midnight to midnight: within them now, whatever the time.
        for (int d = 0; d < 7; ++d) day(f, d)->ChangeValue("00:00-24:00");
        named<wxTextCtrl>(f, HoursGroup::kPauseUntilFieldName)->ChangeValue("07:30");
        click(save(f));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
        IniFile disk;
        ASSERT_TRUE(disk.load("config.ini"));
        EXPECT_EQ(disk.get("hours", "mon"), "00:00-24:00");
        EXPECT_EQ(disk.get("pause", "until_tomorrow"), "07:30");
        EXPECT_TRUE(timer_->session().within_working_hours());
    }
    use_language(Language::Japanese);
}

TEST(HookTexts, ARefusalSaysWhyAndWhatToDoInTheUsersLanguage) {
    EXPECT_EQ(hook_refusal_text("work-started", HookRefusal::Writable).utf8_string(),
              "フック hooks/work-started にはほかのユーザーも書き込めるので実行しませんでした。"
              "chmod go-w hooks/work-started で書き込めないようにしてください。");
    use_language(Language::English);
    EXPECT_EQ(hook_refusal_text("away", HookRefusal::FolderNotOwned).utf8_string(),
              "The folder hooks belongs to another user, so its hook “away” was not run.");
    HookStatus status;
    status.outcome = HookStatus::Outcome::TimedOut;
    status.sample = true;
    EXPECT_EQ(hook_outcome_text(status).utf8_string(), "Killed at the time limit (sample)");
    use_language(Language::Japanese);
    EXPECT_EQ(hook_error_tail_text("a\nb\nc\nd\n", 2).utf8_string(), "c\nd");
    EXPECT_EQ(hook_error_tail_text(std::string("bad \xff byte"), 8).utf8_string(),
              "bad \xEF\xBF\xBD byte");
}

// The alarm comes when the wall clock shows its instant: at once for one past, once, and only
// the last one set.
TEST(WallClockAlarm, ComesAtItsInstantOnceAndOnlyTheLastSet) {
    int fired = 0;
    WallClockAlarm alarm([&] { ++fired; });
    const auto now = [] { return std::chrono::system_clock::now(); };
    alarm.set(now() + 200ms);
    EXPECT_TRUE(wait_until([&] { return fired == 1; }));
    wait_for(300ms);
    EXPECT_EQ(fired, 1);
    alarm.set(now() - 1h);
    EXPECT_TRUE(wait_until([&] { return fired == 2; }));
    alarm.set(now() + 200ms);
    alarm.set(now() + 1h);
    wait_for(500ms);
    EXPECT_EQ(fired, 2);
    alarm.set(std::nullopt);
    wait_for(100ms);
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace settings_window_test
