/*
 * Drives the settings window as a user does, by clicks, field edits and key presses, and checks
 * what reaches the main window, the memory and config.ini. Each test first calls open_main, which
 * lays out a folder with the wanted settings and opens the main window on it, then open_settings,
 * which clicks that window's settings button. Changes happen in the event loop, so the tests pump
 * it until a condition holds, or for a fixed time where nothing is expected to happen.
 */
#include "config_frame.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "gui_test_support.h"
#include "my_window.h"

namespace {

using namespace std::chrono_literals;

std::string text(wxTextCtrl* field) { return field->GetValue().utf8_string(); }

// A person choosing a radio item: the selection changes and the box reports it.
void choose(wxRadioBox* box, int item) {
    // SetSelection changes the item without sending an event, so the window's handler runs only
    // through the event built below.
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetInt(item);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

class Settings : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the windows close while their folder
    // still exists.
    void TearDown() override { close_all_windows(); }

    MyWindow* open_main(const std::map<std::string, std::string>& values = {}) {
        // The folder and its settings come before the window, so the values are in place when the
        // window is constructed.
        dir_ = std::make_unique<WorkDir>(config_with(values));
        main_ = new MyWindow();
        main_->Show();
        pump_until([this] { return main_->IsShownOnScreen(); });
        return main_;
    }

    // Waits until there is one settings window more than before, then returns a shown one other
    // than the last returned. That lets a test open two and hold both; last_ remembers the choice
    // for the next call.
    ConfigFrame* open_settings() {
        const auto before = open_windows<ConfigFrame>().size();
        click(main_->btnSetting);
        EXPECT_TRUE(pump_until([&] { return open_windows<ConfigFrame>().size() == before + 1; }));
        for (ConfigFrame* frame : open_windows<ConfigFrame>()) {
            if (frame->IsShownOnScreen() && frame != last_) return last_ = frame;
        }
        return last_ = open_windows<ConfigFrame>().back();
    }

    std::unique_ptr<WorkDir> dir_;
    // The windows are not owned through these pointers: TearDown closes them, and a settings
    // window is gone once it is saved or cancelled.
    MyWindow* main_ = nullptr;
    ConfigFrame* last_ = nullptr;
};

TEST_F(Settings, ShowsTheExactLabelsAndTheStoredValues) {
    open_main({{"button/btn1_time", "120"},
               {"timer/end_type", "2"},
               {"timer/sound", "3"},
               {"timer/short_alt", "YES"},
               {"timer/short_ctrl", "off"},
               {"timer/end_message", std::string(55, 'x')}});
    ConfigFrame* f = open_settings();
    EXPECT_EQ(f->GetTitle().utf8_string(), "設定");
    EXPECT_EQ(f->GetParent(), main_);
    EXPECT_FALSE(f->GetWindowStyleFlag() & wxCLOSE_BOX);
    EXPECT_EQ(f->label->GetLabel().utf8_string(),
              "設定を変更したい場合は保存ボタンを押してください。");
    EXPECT_EQ(f->labal1->GetLabel().utf8_string(),
              "時間1\u3000作業時間\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(f->labal2->GetLabel().utf8_string(),
              "時間2\u3000短い休憩\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(f->labal3->GetLabel().utf8_string(),
              "時間3\u3000長い休憩\uFF081\uFF5E60\uFF09\uFF1A");
    EXPECT_EQ(f->labal_log->GetLabel().utf8_string(), "ログの最大保存数\uFF08200まで\uFF09\uFF1A");
    EXPECT_EQ(f->radioEndTypeBox->GetLabel().utf8_string(), "タイマー終了後の動作");
    EXPECT_EQ(f->radioEndTypeBox->GetString(1).utf8_string(), "メッセージを表示する");
    EXPECT_EQ(f->radioSEBox->GetString(2).utf8_string(), "ピンポーン");
    EXPECT_EQ(f->buttonCan->GetLabel().utf8_string(), "キャンセル");
    EXPECT_EQ(f->buttonSave->GetLabel().utf8_string(), "保存");
    EXPECT_EQ(f->chk_short4->GetLabel().utf8_string(), "Windows");

    // Hand-edited values longer than the fields allow are shown whole.
    EXPECT_EQ(text(f->text_time1), "120");
    EXPECT_EQ(text(f->text_mess), std::string(55, 'x'));
    // Stored choices count from 1 and radio items from 0: end_type 2 is item 1, and sound 3 is
    // item 2.
    EXPECT_EQ(f->radioEndTypeBox->GetSelection(), 1);
    EXPECT_EQ(f->radioSEBox->GetSelection(), 2);
    // Stored YES ticks the box and off clears it, so the switches accept more spellings than the
    // True and False a save writes.
    EXPECT_TRUE(f->chk_short1->GetValue());
    EXPECT_FALSE(f->chk_short2->GetValue());
    EXPECT_EQ(f->text_time1->GetSize().x, 50);
    EXPECT_EQ(f->text_mess->GetSize().x, 250);

    // Every control fits in the window.
    const wxRect client(wxPoint(0, 0), f->GetClientSize());
    for (wxWindow* child : f->panel->GetChildren()) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
    }
    screenshot("settings_window");

    // The close command does nothing; only the buttons close the window.
    EXPECT_FALSE(f->Close());
    // Gives a close that was accepted after all the time to take effect before the windows are
    // counted.
    pump_for(100ms);
    EXPECT_EQ(open_windows<ConfigFrame>().size(), 1u);
}

TEST_F(Settings, EndActionEnablesEitherTheSoundsOrTheMessage) {
    open_main({{"timer/end_type", "1"}});
    ConfigFrame* f = open_settings();
    const auto sounds_enabled = [f] {
        bool all = true;
        for (unsigned i = 0; i < 3; ++i) all = all && f->radioSEBox->IsItemEnabled(i);
        return all;
    };
    EXPECT_TRUE(sounds_enabled());
    EXPECT_FALSE(f->text_mess->IsEnabled());
    choose(f->radioEndTypeBox, 1);
    // Items are asked one by one here: sounds_enabled() turns false as soon as a single item is
    // disabled, which would prove too little.
    EXPECT_FALSE(f->radioSEBox->IsItemEnabled(0));
    EXPECT_FALSE(f->radioSEBox->IsItemEnabled(2));
    EXPECT_TRUE(f->text_mess->IsEnabled());
    choose(f->radioEndTypeBox, 0);
    EXPECT_TRUE(sounds_enabled());
    EXPECT_FALSE(f->text_mess->IsEnabled());
}

TEST_F(Settings, OutOfRangeStoredChoicesSelectTheFirst) {
    // Neither number names an item in its box, so both boxes fall back to item 0.
    open_main({{"timer/end_type", "5"}, {"timer/sound", "9"}});
    ConfigFrame* f = open_settings();
    EXPECT_EQ(f->radioEndTypeBox->GetSelection(), 0);
    EXPECT_EQ(f->radioSEBox->GetSelection(), 0);
}

TEST_F(Settings, ValidSaveAppliesEverywhere) {
    open_main({{"timer/short_alt", "True"}, {"timer/short_ctrl", "False"}});
    ConfigFrame* f = open_settings();
    // Full-width digits are accepted: the button and the file keep them as typed, while the
    // countdown started at the end of this test reports 25 in plain digits.
    f->text_time1->ChangeValue(L"２５");
    f->text_time2->ChangeValue("3");
    f->logMax->ChangeValue("50");
    f->chk_short1->SetValue(false);
    f->chk_short3->SetValue(true);
    // The percent sign must come back from the file just as it was typed.
    f->text_mess->ChangeValue(L"おわり 100%");
    click(f->buttonSave);
    ASSERT_TRUE(pump_until([] { return open_windows<ConfigFrame>().empty(); }));

    EXPECT_EQ(main_->button1->GetLabel().utf8_string(), "２５分");
    EXPECT_EQ(main_->button2->GetLabel().utf8_string(), "3分");
    // A separate IniFile reads the file afresh, so these checks don't rest on what the main window
    // holds in memory.
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "２５");
    EXPECT_EQ(disk.get("timer_log", "max"), "50");
    EXPECT_EQ(disk.get("timer", "short_alt"), "False");
    EXPECT_EQ(disk.get("timer", "short_shift"), "True");
    EXPECT_EQ(disk.get("timer", "end_message"), "おわり 100%");

    // The new modifier set is in force and the old one is not.
    press("alt", "1");
    // That a key does nothing can't be waited for, so the loop runs for a fixed time before the
    // state is checked.
    pump_for(500ms);
    EXPECT_EQ(main_->countdown.state(), CountdownState::Idle);
    // Shift alone is the new set: Alt was unticked, Ctrl was stored as False, and Shift was ticked
    // before saving.
    press("shift", "1");
    ASSERT_TRUE(pump_until([this] { return main_->countdown.state() == CountdownState::Running; }));
    EXPECT_EQ(main_->countdown.sel_time_log(), "25");
}

TEST_F(Settings, RefusedSaveReportsEveryFieldAndKeepsTheInput) {
    open_main();
    const std::string before = read_file("config.ini");
    ConfigFrame* f = open_settings();
    f->text_time1->ChangeValue("");
    f->logMax->ChangeValue("0");
    // In place before the click, so that the message the save brings up is recorded.
    DialogRecorder dialogs;
    click(f->buttonSave);
    ASSERT_TRUE(pump_until([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].caption, "設定エラー");
    // One dialog carries both complaints, a line for each refused field.
    EXPECT_EQ(
        dialogs.shown[0].message,
        "作業時間は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n");
    // Time for a wrong close to happen, so that finding the window still open means something.
    pump_for(100ms);
    ASSERT_EQ(open_windows<ConfigFrame>().size(), 1u);
    EXPECT_EQ(text(f->text_time1), "");
    EXPECT_EQ(text(f->logMax), "0");
    EXPECT_EQ(read_file("config.ini"), before);
    EXPECT_EQ(main_->button1->GetLabel().utf8_string(), "25分");
}

TEST_F(Settings, CancelChangesNothing) {
    open_main();
    const std::string before = read_file("config.ini");
    // Taken besides the file's text, because a change made only in memory would leave the file the
    // same.
    const std::string in_memory = main_->inifile.serialize();
    ConfigFrame* f = open_settings();
    f->text_time1->ChangeValue("7");
    f->chk_short1->SetValue(false);
    click(f->buttonCan);
    ASSERT_TRUE(pump_until([] { return open_windows<ConfigFrame>().empty(); }));
    EXPECT_EQ(read_file("config.ini"), before);
    EXPECT_EQ(main_->inifile.serialize(), in_memory);
    EXPECT_EQ(main_->button1->GetLabel().utf8_string(), "25分");
    // Alt was unticked in the cancelled window, so Ctrl+Alt still starting the countdown shows
    // that the old keys stayed in force.
    press("ctrl+alt", "2");
    EXPECT_TRUE(pump_until([this] { return main_->countdown.state() == CountdownState::Running; }));
}

TEST_F(Settings, TwoWindowsAtOnceTheLastSaveWins) {
    open_main();
    ConfigFrame* first = open_settings();
    first->Move(0, 620);  // out of the way of the main window's buttons
    pump_for(100ms);
    ConfigFrame* second = open_settings();
    second->Move(0, 0);
    pump_for(100ms);
    ASSERT_NE(first, second);
    // Both windows were opened before either is saved, so the second still holds its own values
    // when the first writes 11; its later save puts 22 in place.
    first->text_time1->ChangeValue("11");
    second->text_time1->ChangeValue("22");
    click(first->buttonSave);
    ASSERT_TRUE(pump_until([] { return open_windows<ConfigFrame>().size() == 1; }));
    click(second->buttonSave);
    ASSERT_TRUE(pump_until([] { return open_windows<ConfigFrame>().empty(); }));
    EXPECT_EQ(main_->button1->GetLabel().utf8_string(), "22分");
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "22");
}

TEST_F(Settings, LongStoredMessageBlocksSaveUntilShortened) {
    std::string long_message;
    // 51 characters, one above the limit. Each takes three bytes in UTF-8, so the string is 153
    // bytes long.
    for (int i = 0; i < 51; ++i) long_message += "あ";
    open_main({{"timer/end_message", long_message}});
    ConfigFrame* f = open_settings();
    DialogRecorder dialogs;
    click(f->buttonSave);
    ASSERT_TRUE(pump_until([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].message, "終了メッセージは50文字以内で入力してください\n");
    // Choosing the message as the end action enables its field, as a user would need before
    // shortening the text.
    choose(f->radioEndTypeBox, 1);
    // The cut is in bytes: 50 * 3 = 150 bytes leave exactly 50 whole characters, the longest
    // message a save accepts.
    f->text_mess->ChangeValue(long_message.substr(0, 50 * 3));
    click(f->buttonSave);
    EXPECT_TRUE(pump_until([] { return open_windows<ConfigFrame>().empty(); }));
}

TEST_F(Settings, ChoosingASoundPlaysIt) {
    open_main();
    // SDL's disk driver writes the sound to this file instead of playing it, so the test can
    // measure what was played without a sound device.
    const std::string recording = std::filesystem::temp_directory_path() / "wbtimer-preview.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ConfigFrame* f = open_settings();
    choose(f->radioSEBox, 2);  // returns once the sound has played
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    const auto wav = std::filesystem::file_size(std::string(SOURCE_DIR) + "/sound/sound3.wav");
    // The recording may fall up to 100 bytes short of the sound file's size less 44: for a file of
    // 10044 bytes, 9900 are enough.
    EXPECT_GE(std::filesystem::file_size(recording) + 100, wav - 44);
    std::filesystem::remove(recording);
}

TEST_F(Settings, FailedWriteIsReportedAndTheNewValuesStillApply) {
    open_main();
    ConfigFrame* f = open_settings();
    // A directory where the file should be: the replace cannot succeed, even for root.
    std::filesystem::remove("config.ini");
    // Done after the settings window has opened, so only the save meets the directory, not the
    // loading of the values.
    std::filesystem::create_directory("config.ini");
    f->text_time3->ChangeValue("33");
    DialogRecorder dialogs;
    click(f->buttonSave);
    // The window closes even though the write failed; the single dialog is the user's only notice
    // of it.
    ASSERT_TRUE(pump_until([] { return open_windows<ConfigFrame>().empty(); }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].message.find("config.ini"), std::string::npos);
    EXPECT_EQ(main_->button3->GetLabel().utf8_string(), "33分");
    // The new value is held in memory as well as on the button, though it never reached the disk.
    EXPECT_EQ(main_->inifile.get("button", "btn3_time"), "33");
}

}  // namespace
