// The main window on whatever the folder holds: a first start, broken or missing settings, things
// that are no file in their place, missing or broken pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/iconbndl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "end_popup.h"
#include "gui_test_support.h"
#include "log_window.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "scoped_env.h"
#include "settings_end_notice_group.h"
#include "settings_hot_keys_group.h"
#include "settings_log_group.h"
#include "settings_presets_group.h"
#include "settings_window.h"

namespace {

using namespace main_window_test;

// Missing or broken pictures leave the window without them and never stop it: the buttons show
// words instead, and the user is told once where the pictures should have been.
struct Pictures {
    const char* name;
    void (*make)(const std::string& folder);
    const char* told;  // what the message names, after the folder's path
};

void PrintTo(const Pictures& c, std::ostream* os) { *os << c.name; }

class UnusablePictures : public MainWindowTest, public ::testing::WithParamInterface<Pictures> {};

TEST_P(UnusablePictures, LeaveTheWindowWorking) {
    WorkDir& dir = use_folder(config_with({{"button/btn1_time", "1"}}));
    std::filesystem::remove(dir.file("img"));
    GetParam().make(dir.file("img"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    EXPECT_EQ(w->GetIcons().GetIconCount(), 0u);
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find(dir.path() + "/img" + GetParam().told),
              std::string::npos)
        << dialogs.shown[0].message;
    const std::pair<const char*, const char*> words[] = {
        {MainWindow::kPauseName, "停止"},  {MainWindow::kMinimiseName, "最小化"},
        {MainWindow::kLogName, "ログ"},    {MainWindow::kSettingsName, "設定"},
        {MainWindow::kHelpName, "ヘルプ"},
    };
    for (const auto& [name, word] : words) {
        EXPECT_EQ(small_button(w, name)->GetLabel().utf8_string(), word) << name;
    }
    screenshot(std::string("main_window_without_pictures_") + GetParam().name);
    click(preset(w, 1));
    EXPECT_TRUE(wait_until([&] { return remaining_text(w) == "01:00"; }, 3s));
    click(pause_button(w));
    ASSERT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Paused; }));
    EXPECT_EQ(pause_button(w)->GetLabel().utf8_string(), "再開");
    wait_for(200ms);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusablePictures,
    ::testing::Values(Pictures{"missing", [](const std::string&) {}, " が見つからない"},
                      Pictures{"broken",
                               [](const std::string& folder) {
                                   std::filesystem::create_directory(folder);
                                   // An icon directory that promises five images and holds none,
                                   // and no PNG at all.
                                   const std::string broken(
                                       "\x00\x00\x01\x00\x05\x00\x30\x30\x00\x00 not an image", 23);
                                   for (const char* name :
                                        {"timer.ico", "pause.png", "play.png", "mini.png",
                                         "log.png", "help.png", "setting.png"}) {
                                       write_file(folder + "/" + name, broken);
                                   }
                               },
                               "/pause.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// A first start in an empty folder offers the defaults wherever the user looks: the presets, the
// settings window, the hot keys; and config.ini is made with them.
TEST_F(MainWindowTest, AFirstStartOffersTheDefaults) {
    use_folder(nullptr);
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    EXPECT_EQ(preset(w, 1)->GetLabel().utf8_string(), "25分");
    EXPECT_EQ(preset(w, 2)->GetLabel().utf8_string(), "5分");
    EXPECT_EQ(preset(w, 3)->GetLabel().utf8_string(), "15分");

    click(small_button(w, MainWindow::kSettingsName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
    SettingsWindow* settings = open_windows<SettingsWindow>().front();
    const auto field = [&](const char* name) {
        return named<wxTextCtrl>(settings, name)->GetValue().utf8_string();
    };
    EXPECT_EQ(field(SettingsPresetsGroup::kMinutesFieldNames[0]), "25");
    EXPECT_EQ(field(SettingsPresetsGroup::kMinutesFieldNames[1]), "5");
    EXPECT_EQ(field(SettingsPresetsGroup::kMinutesFieldNames[2]), "15");
    EXPECT_EQ(field(SettingsLogGroup::kLogSizeFieldName), "200");
    EXPECT_EQ(field(SettingsEndNoticeGroup::kEndMessageName),
              "時間になりました。お疲れさまでした。");
    EXPECT_EQ(named<wxRadioBox>(settings, SettingsEndNoticeGroup::kEndActionName)->GetSelection(),
              0)
        << "a sound at the end";
    EXPECT_EQ(named<wxRadioBox>(settings, SettingsEndNoticeGroup::kSoundName)->GetSelection(), 0);
    const bool modifiers[] = {true, true, false, false};  // Alt, Ctrl, Shift, Windows
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(named<wxCheckBox>(settings, SettingsHotKeysGroup::kModifierNames[i])->GetValue(),
                  modifiers[i])
            << i;
    }
    move_to(settings, 400, 320);  // its buttons still on the screen
    click(named<wxWindow>(settings, SettingsWindow::kCancelName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));

    press("ctrl+alt", "2");
    EXPECT_TRUE(wait_until([&] { return countdown().minutes_text() == "5"; }));

    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "25");
    EXPECT_EQ(disk.get("timer_log", "max"), "200");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, BrokenConfigIsSetAsideAndTheUserIsToldOnce) {
    WorkDir& dir = use_folder("[button]\nbtn1_time = 7\n\xFF\xFE\n");
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
    wait_for(100ms);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].message.find("config.ini.broken-"), std::string::npos);
    EXPECT_EQ(preset(w, 1)->GetLabel().utf8_string(), "7分");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        aside += entry.path().filename().string().rfind("config.ini.broken-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
}

// What stands at config.ini is not the user's settings file: it is left as it is, the timer runs on
// the defaults, and the user hears of it once, with the path; the log and the settings windows
// open, and a save fails without harm.
TEST_F(MainWindowTest, SomethingThatIsNotAFileInPlaceOfTheConfigIsLeftAlone) {
    namespace fs = std::filesystem;
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        WorkDir& dir = use_folder(nullptr);
        make(dir.file("config.ini"));
        const auto type = fs::symlink_status(dir.file("config.ini")).type();
        DialogRecorder dialogs;
        MainWindow* w = open_main();
        ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
        EXPECT_NE(dialogs.shown[0].message.find(dir.path() + "/config.ini"), std::string::npos)
            << dialogs.shown[0].message;
        EXPECT_EQ(preset(w, 1)->GetLabel().utf8_string(), "25分");

        click(small_button(w, MainWindow::kLogName));
        ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
        click(small_button(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        move_to(settings, 400, 320);  // its buttons still on the screen
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
        EXPECT_EQ(dialogs.shown.size(), 2u) << "the failed save is reported";
        EXPECT_EQ(fs::symlink_status(dir.file("config.ini")).type(), type);
        close_all_windows();
    }
}

}  // namespace
