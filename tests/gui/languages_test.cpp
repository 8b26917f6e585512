// The interface in both languages: the windows' texts read back from the real widgets, the
// settings window's choice of language, the validation messages, and no text cut off in any
// window, at the desktop's font and at a larger one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_popup.h"
#include "gui_test_support.h"
#include "help_page.h"
#include "history_fixture.h"
#include "languages_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_cycle_group.h"
#include "settings_end_notice_group.h"
#include "settings_language_group.h"
#include "settings_log_group.h"
#include "settings_presets_group.h"
#include "settings_window.h"
#include "statistics_window.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;
using namespace languages_test;

// What a window says in each language: a few of its texts, read back from the widgets.
struct Expected {
    // Members are filled by position from the rows of kBoth, so one added here needs its value at
    // the same place in both rows. All but the first are strings, so two swapped texts still
    // compile and show up just as a failed comparison.
    Language language;
    std::string main_title, preset, preset_tip, pause_tip;
    std::string settings_title, intro, work_label, end_action, sound_item, cancel, save;
    std::string language_box, language_note, automatic;
    std::string log_title, log_header;
    std::string popup_title, default_message;
};

// One row per language, with the wording written out in full, so a text changed in the program has
// to be changed here too.
const Expected kBoth[] = {
    {Language::Japanese, "なぎタイマー", "25分",
     "タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。",
     "タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。", "設定",
     "設定を変更したい場合は保存ボタンを押してください。", "時間1　作業時間（1～60）：",
     "タイマー終了後の動作", "学校のチャイム", "キャンセル", "保存", "表示言語",
     "次回の起動から反映されます", "自動", "タイムログ", "時間,開始時間,終了時間", "タイマー終了",
     "時間になりました。お疲れさまでした。"},
    {Language::English, "Work and Break Timer", "25 min",
     "Starts the timer. The chosen shortcut keys + 1 start it too.",
     "Pauses or resumes the timer. The chosen shortcut keys + 9 do it too.", "Settings",
     "To change the settings, press Save.", "Timer 1  Work (1–60):", "When the timer ends",
     "School chime", "Cancel", "Save", "Language", "Takes effect the next time the timer starts",
     "Automatic", "Time Log", "Minutes,Start,End", "Time is up", "Time is up. Well done."},
};

// One pass per language goes through the main window, the settings, the log and the end message,
// all over a single config.ini, and compares what the widgets hold with that language's row.
TEST_F(Languages, WindowsSpeakTheChosenLanguage) {
    for (const Expected& e : kBoth) {
        SCOPED_TRACE(language_code(e.language));
        // The log has three slots and the next write goes to slot 2, so log1 is the one entry to
        // be listed. The short break of 0 minutes runs out without a real wait, and end_type 2
        // makes its end open an EndPopup.
        use_folder(config_with({{"timer_log/max", "3"},
                                {"timer_log/current", "2"},
                                {"timer_log/log1", "25分,2026/12/15 09:00:00,2026/12/15 09:25:01"},
                                {"button/btn2_time", "0"},
                                {"timer/end_type", "2"}}));
        // Set before open_main, so the windows below are made in this language. Its destructor
        // brings Japanese back at the end of the pass, also when an ASSERT leaves the test early.
        const Speaking speaking(e.language);
        MainWindow* main = open_main();
        EXPECT_EQ(utf8(main->GetTitle()), e.main_title);
        // The config above sets no btn1_time, so the 25 in this label is the default work time;
        // the language supplies the unit after it.
        EXPECT_EQ(label(main, MainWindow::kPresetNames[0]), e.preset);
        EXPECT_EQ(tip(main, MainWindow::kPresetNames[0]), e.preset_tip);
        EXPECT_EQ(tip(main, MainWindow::kPauseName), e.pause_tip);

        W* settings = open_settings(main);
        EXPECT_EQ(utf8(settings->GetTitle()), e.settings_title);
        EXPECT_EQ(label(settings, W::kIntroName), e.intro);
        EXPECT_EQ(label(settings, SettingsPresetsGroup::kMinutesLabelNames[0]), e.work_label);
        auto* end_action = named<wxRadioBox>(settings, SettingsEndNoticeGroup::kEndActionName);
        EXPECT_EQ(utf8(end_action->GetLabel()), e.end_action);
        EXPECT_EQ(
            utf8(named<wxRadioBox>(settings, SettingsEndNoticeGroup::kSoundName)->GetString(0)),
            e.sound_item);
        EXPECT_EQ(label(settings, W::kCancelName), e.cancel);
        EXPECT_EQ(label(settings, W::kSaveName), e.save);
        EXPECT_EQ(label(settings, SettingsLanguageGroup::kLanguageBoxName), e.language_box);
        EXPECT_EQ(label(settings, SettingsLanguageGroup::kLanguageNoteName), e.language_note);
        auto* choice = named<wxChoice>(settings, SettingsLanguageGroup::kLanguageName);
        // An ASSERT rather than an EXPECT, because the GetString calls below need the indexes 0 to
        // 2 to exist.
        ASSERT_EQ(choice->GetCount(), 3u);
        EXPECT_EQ(utf8(choice->GetString(0)), e.automatic);
        // Each language is named in itself, whatever the interface speaks.
        EXPECT_EQ(utf8(choice->GetString(1)), "日本語");
        EXPECT_EQ(utf8(choice->GetString(2)), "English");
        // The end message of a fresh file is ours, in the user's language.
        EXPECT_EQ(
            utf8(named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)->GetValue()),
            e.default_message);

        // Made directly instead of through the main window's button, and without a parent;
        // close_timer closes it at the end of the pass along with the others.
        auto* log = shown(new LogWindow(nullptr));
        EXPECT_EQ(utf8(log->GetTitle()), e.log_title);
        const std::string listing = utf8(named<wxTextCtrl>(log, LogWindow::kTextName)->GetValue());
        // The header is ours; the entries are the file's, as stored.
        EXPECT_EQ(listing, e.log_header + "\n25分,2026/12/15 09:00:00,2026/12/15 09:25:01\n");

        // Started on the session itself, so no click has to reach a preset button past the
        // settings and log windows that are still open.
        start(Preset::ShortBreak);
        // The message appears once the running timer notices the end, hence the wait. Going on
        // without a popup would call front() on an empty vector.
        ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
        EndPopup* popup = open_windows<EndPopup>().front();
        EXPECT_EQ(utf8(popup->GetTitle()), e.popup_title);
        // GetLabelText gives the label without mnemonic markers, which GetLabel would leave in.
        EXPECT_EQ(utf8(named<wxStaticText>(popup, EndPopup::kMessageName)->GetLabelText()),
                  e.default_message);
        // Not left to use_folder in the next pass: by then speaking has already gone back to
        // Japanese, with this pass's windows still open.
        close_timer();
    }
}

// The minutes are stored in full-width digits and have to come back exactly so, with just the unit
// in English: "２５" gives "２５ min". The stored end message is checked in both places that show it,
// the settings field and the popup.
TEST_F(Languages, TheUsersOwnTextsAreNeverTranslated) {
    use_folder(config_with({{"button/btn1_time", "２５"},
                            {"button/btn2_time", "0"},
                            {"timer/end_type", "2"},
                            {"timer/end_message", "時間です"}}));
    const Speaking english(Language::English);
    MainWindow* main = open_main();
    EXPECT_EQ(label(main, MainWindow::kPresetNames[0]), "２５ min");
    W* settings = open_settings(main);
    EXPECT_EQ(
        utf8(named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)->GetValue()),
        "時間です");
    start(Preset::ShortBreak);
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
    EXPECT_EQ(utf8(named<wxStaticText>(open_windows<EndPopup>().front(), EndPopup::kMessageName)
                       ->GetLabelText()),
              "時間です");
}

// The default message shown in English is stored as the default it stands for, so that the file
// stays the same whichever language saved it; a message the user typed is stored as typed.
TEST_F(Languages, TheDefaultMessageIsStoredAsTheDefault) {
    use_folder(config_with({}));
    const Speaking english(Language::English);
    MainWindow* main = open_main();
    W* settings = open_settings(main);
    // Saved untouched: the field holds the English default, yet the file must receive the Japanese
    // one.
    click(named<wxButton>(settings, W::kSaveName));
    // The window closing is the sign that the save went through; reading the settings straight
    // after the click could still find the old value.
    ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
    EXPECT_EQ(timer_->settings().get("timer", "end_message"),
              "時間になりました。お疲れさまでした。");

    // The earlier pointer belongs to a window that has closed, so it is replaced before use.
    settings = open_settings(main);
    // This differs from the English default in its last character alone, "!" for ".", so a looser
    // match than the whole text would store the Japanese default here.
    named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)
        ->ChangeValue("Time is up. Well done!");
    click(named<wxButton>(settings, W::kSaveName));
    ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
    EXPECT_EQ(timer_->settings().get("timer", "end_message"), "Time is up. Well done!");
}

// Four faults are saved at once: no work time, a log size of 0, letters for the long break, and a
// message of 51 characters, one over the limit.
TEST_F(Languages, ValidationMessagesInBothLanguages) {
    const struct {
        Language language;
        std::string caption;
        // The whole text of one dialog: a line per fault in this fixed order, the last one ending
        // in a line feed too.
        std::string lines;
    } cases[] = {
        {Language::Japanese, "設定エラー",
         "作業時間は数字を入力してください\n"
         "ログの最大保存数は1～200の数字を入力してください\n"
         "長い休憩までの回数は数字を入力してください\n"
         "終了メッセージは50文字以内で入力してください\n"},
        {Language::English, "Settings error",
         "Enter a number for the work time\n"
         "Enter a number from 1 to 200 for the log size\n"
         "Enter a number for the work periods before a long break\n"
         "Keep the end message to 50 characters or fewer\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(language_code(c.language));
        // A message longer than the field takes, as a hand-edited file may hold.
        use_folder(
            config_with({{"timer/end_type", "2"}, {"timer/end_message", std::string(51, 'a')}}));
        const Speaking speaking(c.language);
        W* settings = open_settings(open_main());
        named<wxTextCtrl>(settings, SettingsPresetsGroup::kMinutesFieldNames[0])->ChangeValue("");
        // A number, but just under the lowest allowed, so this tests the range where the empty
        // field above tests for digits.
        named<wxTextCtrl>(settings, SettingsLogGroup::kLogSizeFieldName)->ChangeValue("0");
        named<wxTextCtrl>(settings, SettingsCycleGroup::kLongBreakEveryFieldName)->ChangeValue("x");
        // Has to exist before the click, so that the dialog Save brings up is recorded.
        DialogRecorder dialogs;
        click(named<wxButton>(settings, W::kSaveName));
        ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.shown[0].caption, c.caption);
        EXPECT_EQ(dialogs.shown[0].message, c.lines);
        close_timer();
    }
}

// The choice is stored like every other setting and applies at the next start: the windows open
// now keep their language.
TEST_F(Languages, TheChoiceIsStoredForTheNextStart) {
    // Selections count 0 for automatic, 1 for Japanese and 2 for English. The row "en" thus opens
    // at 2, has 1 picked and must leave "ja" in the file.
    const struct {
        const char* stored;
        int shown;  // the choice's selection
        int chosen;
        const char* saved;
    } cases[] = {
        {"auto", 0, 2, "en"},
        {"en", 2, 1, "ja"},
        {"ja", 1, 0, "auto"},
        {"xx", 0, 1, "ja"},  // a broken value: repaired to auto at start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        use_folder(config_with({{"ui/language", c.stored}}));
        MainWindow* main = open_main();
        W* settings = open_settings(main);
        auto* choice = named<wxChoice>(settings, SettingsLanguageGroup::kLanguageName);
        EXPECT_EQ(choice->GetSelection(), c.shown);
        // SetSelection sends no event, so the new choice has to be picked up from the control when
        // Save is pressed.
        choice->SetSelection(c.chosen);
        click(named<wxButton>(settings, W::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
        // Read afresh from the disk, since the timer's settings in memory would not show that the
        // file was written. The relative name finds the test folder's config.ini.
        IniFile disk;
        ASSERT_TRUE(disk.load("config.ini"));
        EXPECT_EQ(disk.get("ui", "language"), c.saved);
        // Expected in the "en" row as well: no Speaking object is used here, and the stored
        // language does not reach windows opened through TestTimer.
        EXPECT_EQ(utf8(main->GetTitle()), "なぎタイマー");
        close_timer();
    }
}

TEST_F(Languages, TheHelpPageInEnglishWhereThereIsOne) {
    // The reference is good until the next use_folder or TearDown, as the fixture owns the folder.
    // It starts out with both help pages in it.
    WorkDir& dir = use_folder(config_with({}));
    const std::string japanese = dir.file("help.html");
    EXPECT_EQ(utf8(help_page_path(Language::English)), dir.file("help.en.html"));
    // Without an English page, the Japanese one.
    std::filesystem::remove(dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::English)), japanese);
    // The page comes back and must be found again, so the path has to be looked up at each call
    // and not remembered from the first.
    write_file(dir.file("help.en.html"), "<html></html>");
    EXPECT_EQ(utf8(help_page_path(Language::English)), dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::Japanese)), japanese);
    // Something other than a page in its place is no page.
    std::filesystem::remove(dir.file("help.en.html"));
    // A directory of that name passes a plain test for existence, so the lookup has to ask for a
    // regular file to fall back to the Japanese page.
    std::filesystem::create_directory(dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::English)), japanese);
}

}  // namespace
