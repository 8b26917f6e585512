// The settings window as a whole: its texts and the values it shows, what a save stores and
// applies, what it refuses and says, cancelling, two windows at once, the sounds' previews.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "settings_window_fixture.h"

namespace settings_window_test {
namespace {

TEST_F(Settings, ShowsTheExactLabelsAndTheStoredValues) {
    // 120 minutes and a message of 55 characters are both beyond what a save accepts (60 and 50),
    // and the two modifiers are spelled in other ways than the True and False that a save writes.
    open_main({{"button/btn1_time", "120"},
               {"timer/end_type", "2"},
               {"timer/sound", "3"},
               {"timer/short_alt", "YES"},
               {"timer/short_ctrl", "off"},
               {"timer/end_message", std::string(55, 'x')}});
    SettingsWindow* f = open_settings();
    EXPECT_EQ(f->GetTitle().utf8_string(), "設定");
    EXPECT_EQ(f->GetParent(), main_);
    EXPECT_FALSE(f->GetWindowStyleFlag() & wxCLOSE_BOX);
    EXPECT_EQ(label(f, W::kIntroName), "設定を変更したい場合は保存ボタンを押してください。");
    EXPECT_EQ(label(f, PresetsGroup::kMinutesLabelNames[0]),
              "時間1\u3000作業時間\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(label(f, PresetsGroup::kMinutesLabelNames[1]),
              "時間2\u3000短い休憩\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(label(f, PresetsGroup::kMinutesLabelNames[2]),
              "時間3\u3000長い休憩\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(label(f, LogGroup::kLogSizeLabelName), "ログの最大保存数\uFF08200まで\uFF09\uFF1A");
    EXPECT_EQ(end_action(f)->GetLabel().utf8_string(), "タイマー終了後の動作");
    EXPECT_EQ(end_action(f)->GetString(1).utf8_string(), "メッセージを表示する");
    EXPECT_EQ(sound(f)->GetString(2).utf8_string(), "ピンポーン");
    EXPECT_EQ(cancel(f)->GetLabel().utf8_string(), "キャンセル");
    EXPECT_EQ(save(f)->GetLabel().utf8_string(), "保存");
    EXPECT_EQ(modifier(f, 4)->GetLabel().utf8_string(), "Windows");

    // Hand-edited values longer than the fields allow are shown whole.
    EXPECT_EQ(text(minutes_field(f, 1)), "120");
    EXPECT_EQ(text(message(f)), std::string(55, 'x'));
    // Stored choices count from 1 and radio items from 0: end_type 2 is item 1, sound 3 is item 2.
    EXPECT_EQ(end_action(f)->GetSelection(), 1);
    EXPECT_EQ(sound(f)->GetSelection(), 2);
    EXPECT_TRUE(modifier(f, 1)->GetValue());
    EXPECT_FALSE(modifier(f, 2)->GetValue());

    // Every control fits in the window.
    const wxRect client(wxPoint(0, 0), f->GetClientSize());
    // The save button's parent holds the controls. Contains wants the whole rectangle inside, so a
    // control cut off at an edge fails too.
    for (wxWindow* child : save(f)->GetParent()->GetChildren()) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
    }
    wait_for(300ms);  // drawn before the picture
    screenshot("settings_window");

    // The number fields show their widest valid values whole.
    for (wxTextCtrl* field : {minutes_field(f, 1), minutes_field(f, 3)}) {
        // Fullwidth digits take more room than ASCII ones, so two of them are the widest a valid
        // value of up to 60 gets.
        field->ChangeValue(L"６０");
        EXPECT_TRUE(shows_whole(field)) << field->GetName();
    }
    log_size(f)->ChangeValue("200");
    EXPECT_TRUE(shows_whole(log_size(f)));

    // The close command does nothing; only the buttons close the window.
    EXPECT_FALSE(f->Close());
    wait_for(100ms);
    EXPECT_EQ(open_windows<SettingsWindow>().size(), 1u);
}

TEST_F(Settings, EndActionEnablesEitherTheSoundsOrTheMessage) {
    open_main({{"timer/end_type", "1"}});
    SettingsWindow* f = open_settings();
    // True only while all three sounds can be chosen: one disabled item is enough to make it
    // false.
    const auto sounds_enabled = [f] {
        bool all = true;
        for (unsigned i = 0; i < 3; ++i) all = all && sound(f)->IsItemEnabled(i);
        return all;
    };
    EXPECT_TRUE(sounds_enabled());
    EXPECT_FALSE(message(f)->IsEnabled());
    // Item 1 shows a message and item 0 plays a sound. Going there and back shows that each side
    // is enabled again, not just disabled once.
    choose(end_action(f), 1);
    EXPECT_FALSE(sound(f)->IsItemEnabled(0));
    EXPECT_FALSE(sound(f)->IsItemEnabled(2));
    EXPECT_TRUE(message(f)->IsEnabled());
    choose(end_action(f), 0);
    EXPECT_TRUE(sounds_enabled());
    EXPECT_FALSE(message(f)->IsEnabled());
}

TEST_F(Settings, OutOfRangeStoredChoicesSelectTheFirst) {
    // Both numbers are past the last item, 9 against three sounds, and neither leaves the box
    // without a selection.
    open_main({{"timer/end_type", "5"}, {"timer/sound", "9"}});
    SettingsWindow* f = open_settings();
    EXPECT_EQ(end_action(f)->GetSelection(), 0);
    EXPECT_EQ(sound(f)->GetSelection(), 0);
}

TEST_F(Settings, ValidSaveAppliesEverywhere) {
    open_main({{"timer/short_alt", "True"}, {"timer/short_ctrl", "False"}});
    SettingsWindow* f = open_settings();
    // Fullwidth digits are kept as typed on the button and in the file, yet count as the number 25
    // when the period starts.
    minutes_field(f, 1)->ChangeValue(L"２５");
    minutes_field(f, 2)->ChangeValue("3");
    log_size(f)->ChangeValue("50");
    // Modifier 1 is Alt and 3 is Shift. Ctrl was stored as off, so Shift alone is left after the
    // save.
    modifier(f, 1)->SetValue(false);
    modifier(f, 3)->SetValue(true);
    // The percent sign has to come back from the file as it was typed.
    message(f)->ChangeValue(L"おわり 100%");
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));

    EXPECT_EQ(preset(main_, 1)->GetLabel().utf8_string(), "２５分");
    EXPECT_EQ(preset(main_, 2)->GetLabel().utf8_string(), "3分");
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "２５");
    EXPECT_EQ(disk.get("timer_log", "max"), "50");
    EXPECT_EQ(disk.get("timer", "short_alt"), "False");
    EXPECT_EQ(disk.get("timer", "short_shift"), "True");
    EXPECT_EQ(disk.get("timer", "end_message"), "おわり 100%");

    // The new modifier set is in force and the old one is not.
    press("alt", "1");
    wait_for(500ms);
    EXPECT_EQ(timer_->countdown().state(), CountdownState::Idle);
    press("shift", "1");
    ASSERT_TRUE(
        wait_until([this] { return timer_->countdown().state() == CountdownState::Running; }));
    EXPECT_EQ(timer_->countdown().minutes_text(), "25");
}

// A pasted line break would write a second line that reads back as a comment and is lost.
TEST_F(Settings, LineBreaksInTheMessageBecomeSpacesAndItReadsBackAsShown) {
    open_main({{"timer/end_type", "2"}});
    SettingsWindow* f = open_settings();
    // The ideographic space in front and the break at the end are dropped, CR LF becomes one space
    // and not two, and U+2028 counts as a break as well. The # and ; stand just where a kept break
    // would have made them start a line.
    message(f)->ChangeValue(L"\u3000休憩です\r\n# 水を飲む\u2028; 伸び\n");
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("timer", "end_message"), "休憩です # 水を飲む ; 伸び");
    // The running settings hold the same cleaned text as the file, so the message does not change
    // at the next start.
    EXPECT_EQ(timer_->settings().get("timer", "end_message"), "休憩です # 水を飲む ; 伸び");
}

TEST_F(Settings, RefusedSaveReportsEveryFieldAndKeepsTheInput) {
    open_main();
    const std::string before = read_file("config.ini");
    SettingsWindow* f = open_settings();
    // Two kinds of refusal: an empty field is no number, while 0 is a number outside 1 to 200.
    // Both come in one dialog, a line for each field, so nobody has to save again to learn of the
    // second.
    minutes_field(f, 1)->ChangeValue("");
    log_size(f)->ChangeValue("0");
    // In place before the click, so that the dialog the save brings up is recorded.
    DialogRecorder dialogs;
    click(save(f));
    ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].caption, "設定エラー");
    EXPECT_EQ(
        dialogs.shown[0].message,
        "作業時間は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n");
    // A window that closed after the dialog would be gone only a little later, so it is given time
    // before being counted.
    wait_for(100ms);
    ASSERT_EQ(open_windows<SettingsWindow>().size(), 1u);
    EXPECT_EQ(text(minutes_field(f, 1)), "");
    EXPECT_EQ(text(log_size(f)), "0");
    EXPECT_EQ(read_file("config.ini"), before);
    EXPECT_EQ(preset(main_, 1)->GetLabel().utf8_string(), "25分");
}

TEST_F(Settings, CancelChangesNothing) {
    open_main();
    const std::string before = read_file("config.ini");
    // The settings in memory are compared as well as the file: a change made there and not written
    // would otherwise go unseen until the next save.
    const std::string in_memory = timer_->settings().serialize();
    SettingsWindow* f = open_settings();
    minutes_field(f, 1)->ChangeValue("7");
    modifier(f, 1)->SetValue(false);
    click(cancel(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(read_file("config.ini"), before);
    EXPECT_EQ(timer_->settings().serialize(), in_memory);
    EXPECT_EQ(preset(main_, 1)->GetLabel().utf8_string(), "25分");
    // Alt was unticked in the cancelled window, so a start by Ctrl+Alt shows that the old
    // modifiers are still in force.
    press("ctrl+alt", "2");
    EXPECT_TRUE(
        wait_until([this] { return timer_->countdown().state() == CountdownState::Running; }));
}

TEST_F(Settings, TwoWindowsAtOnceTheLastSaveWins) {
    open_main();
    SettingsWindow* first = open_settings();
    // Out of the way of the main window's buttons, the second below and right of the first: the
    // buttons of each, at their left bottom, clear of the other.
    move_to(first, 160, 0);
    SettingsWindow* second = open_settings();
    // GetRight is measured within the first window, which stands at x 160. If its save button
    // ended at 200, the second window would start at 160 + 200 + 40 = 400. Its bottom is 40 pixels
    // above the screen's.
    move_to(second, 160 + save(first)->GetRect().GetRight() + 40,
            wxGetDisplaySize().y - second->GetSize().y - 40);
    ASSERT_NE(first, second);
    minutes_field(first, 1)->ChangeValue("11");
    minutes_field(second, 1)->ChangeValue("22");
    // The first save leaves the second window open with its 22 untouched. Saving that one then
    // replaces the 11 already stored, with no question asked.
    click(save(first));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
    click(save(second));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    EXPECT_EQ(preset(main_, 1)->GetLabel().utf8_string(), "22分");
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "22");
}

TEST_F(Settings, LongStoredMessageBlocksSaveUntilShortened) {
    // The limit counts characters, not bytes: this is 51 characters in 153 bytes of UTF-8.
    std::string long_message;
    for (int i = 0; i < 51; ++i) long_message += "あ";
    open_main({{"timer/end_message", long_message}});
    SettingsWindow* f = open_settings();
    DialogRecorder dialogs;
    click(save(f));
    ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].message, "終了メッセージは50文字以内で入力してください\n");
    choose(end_action(f), 1);
    // Each of these characters takes three bytes, so the first 150 bytes are exactly 50
    // characters, the longest message allowed. A cut at any other number than a multiple of three
    // would split one.
    message(f)->ChangeValue(long_message.substr(0, 50 * 3));
    click(save(f));
    EXPECT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
}

TEST_F(Settings, ChoosingAnotherSoundPlaysItTheChosenOneDoesNot) {
    open_main();
    const std::string recording = dir_->file("preview.raw");
    const RecordedSound recorded(recording);
    SettingsWindow* f = open_settings();
    // Waiting for the whole sound also makes sure that nothing is still being written when the
    // recording is removed below.
    choose(sound(f), 2);
    EXPECT_TRUE(wait_until([&] { return recorded.played_whole("sound/sound3.wav"); }, 20s))
        << recorded.bytes();
    // With the file gone, its mere existence later means that something has played since.
    std::filesystem::remove(recording);

    // A click on the sound already chosen plays nothing.
    choose(sound(f), 2);
    // The event was sent although the selection stayed the same, so the silence comes from the
    // window's own comparison. A preview gets 300 ms to begin before its absence counts.
    wait_for(300ms);
    EXPECT_FALSE(std::filesystem::exists(recording));
    choose(sound(f), 0);
    EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(recording); }));
}

TEST_F(Settings, FailedWriteIsReportedAndTheNewValuesStillApply) {
    open_main();
    SettingsWindow* f = open_settings();
    // A directory where the file should be: the replace cannot succeed, even for root.
    std::filesystem::remove("config.ini");
    std::filesystem::create_directory("config.ini");
    minutes_field(f, 3)->ChangeValue("33");
    DialogRecorder dialogs;
    click(save(f));
    // Unlike a refused save, one whose write fails still closes the window: the values were valid
    // and are already in use.
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    // Exactly one dialog, and it names the file that could not be written.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].message.find("config.ini"), std::string::npos);
    EXPECT_EQ(preset(main_, 3)->GetLabel().utf8_string(), "33分");
    EXPECT_EQ(timer_->settings().get("button", "btn3_time"), "33");
}

}  // namespace
}  // namespace settings_window_test
