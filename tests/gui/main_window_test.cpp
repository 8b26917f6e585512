#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui_test_support.h"
#include "my_window.h"
#include "popup_msg.h"

namespace {

using namespace std::chrono_literals;

std::string label_of(wxStaticText* text) { return text->GetLabel().utf8_string(); }

// Environment variables set for one test, restored after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class MainWindow : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    MyWindow* open_main() {
        auto* window = new MyWindow();
        window->Centre();
        window->Show();
        pump_until([window] { return window->IsShownOnScreen(); });
        return window;
    }
};

TEST_F(MainWindow, LooksAsSpecifiedBeforeAnyCountdown) {
    WorkDir dir(config_with({{"button/btn1_time", "05"}}));
    MyWindow* w = open_main();
    EXPECT_EQ(w->GetTitle().utf8_string(), "なぎタイマー");
    const long style = w->GetWindowStyleFlag();
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_EQ(w->button1->GetLabel().utf8_string(), "05分");
    EXPECT_EQ(w->button2->GetLabel().utf8_string(), "5分");
    EXPECT_EQ(w->button3->GetLabel().utf8_string(), "15分");
    EXPECT_EQ(label_of(w->stext), "00:00");
    EXPECT_EQ(w->stext->GetFont().GetPointSize(), 30);
    EXPECT_EQ(w->button1->GetFont().GetPointSize(), 10);
    EXPECT_EQ(w->button1->GetToolTipText().utf8_string(),
              "タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。");
    EXPECT_EQ(w->btnStop->GetToolTipText().utf8_string(),
              "タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。");
    EXPECT_EQ(w->btnMini->GetToolTipText().utf8_string(), "最小化");
    EXPECT_EQ(w->btnLog->GetToolTipText().utf8_string(), "ログを表示");
    EXPECT_EQ(w->btnHelp->GetToolTipText().utf8_string(), "ヘルプ");
    EXPECT_EQ(w->btnSetting->GetToolTipText().utf8_string(), "設定");
    EXPECT_EQ(w->button1->GetSize(), wxSize(40, 25));
    EXPECT_EQ(w->btnStop->GetSize(), wxSize(25, 25));
    EXPECT_TRUE(w->btnStop->GetBitmap().IsOk());

    // Creation order is the focus order: help before settings.
    const wxWindowList& children = w->panel->GetChildren();
    std::vector<wxWindow*> order(children.begin(), children.end());
    const std::vector<wxWindow*> expected = {w->button1, w->button2, w->button3,
                                             w->btnStop, w->stext,   w->btnMini,
                                             w->btnLog,  w->btnHelp, w->btnSetting};
    EXPECT_EQ(order, expected);

    // Every control fits in the window.
    const wxRect client(wxPoint(0, 0), w->GetClientSize());
    for (wxWindow* child : expected) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
    }
    screenshot("main_window");
}

TEST_F(MainWindow, ClickStartsTheCountdownAndTheToggleSwapsTheImage) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    MyWindow* w = open_main();
    click(w->button1);
    EXPECT_EQ(label_of(w->stext), "00:00");  // untouched until the first tick
    ASSERT_TRUE(pump_until([&] { return label_of(w->stext) == "01:00"; }, 3s));
    ASSERT_TRUE(pump_until([&] { return label_of(w->stext) == "00:59"; }, 3s));
    screenshot("main_window_running");

    click(w->btnStop);
    EXPECT_EQ(w->countdown.state(), CountdownState::Paused);
    const std::string paused_at = label_of(w->stext);
    pump_for(1500ms);
    EXPECT_EQ(label_of(w->stext), paused_at);
    click(w->btnStop);
    EXPECT_EQ(w->countdown.state(), CountdownState::Running);
    ASSERT_TRUE(pump_until([&] { return label_of(w->stext) != paused_at; }, 3s));
}

TEST_F(MainWindow, ToggleBeforeAnyStartDoesNothing) {
    WorkDir dir(config_with({}));
    MyWindow* w = open_main();
    click(w->btnStop);
    pump_for(1200ms);
    EXPECT_EQ(w->countdown.state(), CountdownState::Idle);
    EXPECT_EQ(label_of(w->stext), "00:00");
}

TEST_F(MainWindow, CompletionWritesTheLogAndShowsThePopup) {
    WorkDir dir(config_with({{"button/btn2_time", "0"},
                             {"timer/end_type", "2"},
                             {"timer/end_message", "休憩しよう & 50%"},
                             {"timer_log/max", "3"}}));
    MyWindow* w = open_main();
    click(w->button2);
    ASSERT_TRUE(pump_until([] { return !open_windows<PopupMsg>().empty(); }, 4s));
    PopupMsg* popup = open_windows<PopupMsg>().front();
    EXPECT_EQ(popup->GetTitle().utf8_string(), "タイマー終了");
    EXPECT_EQ(popup->message_text->GetLabelText().utf8_string(), "休憩しよう & 50%");
    EXPECT_EQ(popup->GetParent(), w);
    EXPECT_EQ(label_of(w->stext), "00:00");
    EXPECT_EQ(w->countdown.state(), CountdownState::Finished);

    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    const std::string entry = disk.get("timer_log", "log1");
    EXPECT_EQ(entry.rfind("0分,", 0), 0u) << entry;
    EXPECT_EQ(disk.get("timer_log", "current"), "2");
    EXPECT_EQ(disk.get("timer", "end_message"), "休憩しよう & 50%");
    screenshot("end_popup");

    click(popup->button);
    EXPECT_TRUE(pump_until([] { return open_windows<PopupMsg>().empty(); }));

    // The toggle after a completion completes once more with the same start time.
    click(w->btnStop);
    ASSERT_TRUE(pump_until([] { return !open_windows<PopupMsg>().empty(); }, 4s));
    ASSERT_TRUE(disk.load("config.ini"));
    const std::string second = disk.get("timer_log", "log2");
    EXPECT_EQ(second.substr(0, second.rfind(',')), entry.substr(0, entry.rfind(',')));
}

TEST_F(MainWindow, FailedLogWriteKeepsTheNoticeAndTellsTheUserOnce) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    MyWindow* w = open_main();
    // A directory where the file should be: no write can replace it, even as root.
    std::filesystem::remove("config.ini");
    std::filesystem::create_directory("config.ini");
    DialogRecorder dialogs;
    click(w->button1);
    ASSERT_TRUE(pump_until([] { return open_windows<PopupMsg>().size() == 1; }, 4s));
    ASSERT_TRUE(pump_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find("config.ini"), std::string::npos);
    open_windows<PopupMsg>().front()->Move(0, 0);  // off the pause button
    pump_for(100ms);
    click(w->btnStop);  // completes once more
    ASSERT_TRUE(pump_until([] { return open_windows<PopupMsg>().size() == 2; }, 4s));
    pump_for(200ms);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(w->inifile.has("timer_log", "log1"));
    EXPECT_TRUE(w->inifile.has("timer_log", "log2"));

    // Once the file can be written again, the next completion stores every entry.
    std::filesystem::remove("config.ini");
    for (PopupMsg* popup : open_windows<PopupMsg>()) popup->Move(0, 0);
    pump_for(100ms);
    click(w->btnStop);
    ASSERT_TRUE(pump_until([] { return std::filesystem::is_regular_file("config.ini"); }, 4s));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_TRUE(disk.has("timer_log", "log1"));
    EXPECT_TRUE(disk.has("timer_log", "log3"));
}

TEST_F(MainWindow, SoundIsPlayedToItsEnd) {
    WorkDir dir(
        config_with({{"button/btn3_time", "0"}, {"timer/end_type", "1"}, {"timer/sound", "3"}}));
    const std::string recording = dir.file("played.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", recording);
    MyWindow* w = open_main();
    click(w->button3);
    ASSERT_TRUE(pump_until([&] { return w->countdown.state() == CountdownState::Finished; }, 4s));
    // The handler returns only after the sound, so by now all of it has been written out.
    const auto played = std::filesystem::file_size(recording);
    const auto wav = std::filesystem::file_size(std::string(SOURCE_DIR) + "/sound/sound3.wav");
    EXPECT_GE(played + 100, wav - 44);
    EXPECT_TRUE(open_windows<PopupMsg>().empty());
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_TRUE(disk.has("timer_log", "log1"));
}

TEST_F(MainWindow, WithoutAnAudioDeviceThePopupStandsIn) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    MyWindow* w = open_main();
    click(w->button1);
    EXPECT_TRUE(pump_until([] { return !open_windows<PopupMsg>().empty(); }, 4s));
}

TEST_F(MainWindow, MissingSoundFileFallsBackToThePopup) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    std::filesystem::remove(dir.file("sound"));
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", dir.file("played.raw"));
    MyWindow* w = open_main();
    click(w->button1);
    EXPECT_TRUE(pump_until([] { return !open_windows<PopupMsg>().empty(); }, 4s));
}

TEST_F(MainWindow, HelpOpensTheAbsolutePathWithXdgOpen) {
    WorkDir dir(config_with({}));
    const std::string stub_dir = dir.file("stub");
    std::filesystem::create_directory(stub_dir);
    write_file(stub_dir + "/xdg-open",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir.file("opened") + "\"\n");
    std::filesystem::permissions(stub_dir + "/xdg-open", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", stub_dir + ":" + std::getenv("PATH"));
    MyWindow* w = open_main();
    click(w->btnHelp);
    ASSERT_TRUE(pump_until([&] { return !read_file(dir.file("opened")).empty(); }));
    EXPECT_EQ(read_file(dir.file("opened")), dir.path() + "/help.html\n");
}

TEST_F(MainWindow, StartsWithoutImages) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    std::filesystem::remove(dir.file("img"));
    DialogRecorder dialogs;
    MyWindow* w = open_main();
    click(w->button1);
    EXPECT_TRUE(pump_until([&] { return label_of(w->stext) == "01:00"; }, 3s));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, MissingConfigIsCreatedWithDefaults) {
    WorkDir dir(nullptr);
    DialogRecorder dialogs;
    MyWindow* w = open_main();
    EXPECT_EQ(w->button1->GetLabel().utf8_string(), "25分");
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("timer_log", "max"), "200");
    pump_for(100ms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, BrokenConfigIsSetAsideAndTheUserIsToldOnce) {
    WorkDir dir("[button]\nbtn1_time = 7\n\xFF\xFE\n");
    DialogRecorder dialogs;
    MyWindow* w = open_main();
    ASSERT_TRUE(pump_until([&] { return !dialogs.shown.empty(); }));
    pump_for(100ms);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].message.find("config.ini.broken-"), std::string::npos);
    EXPECT_EQ(w->button1->GetLabel().utf8_string(), "7分");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        aside += entry.path().filename().string().rfind("config.ini.broken-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(MainWindow, MinimiseButtonIconisesTheWindow) {
    WorkDir dir(config_with({}));
    const WindowManager wm;
    MyWindow* w = open_main();
    pump_for(300ms);
    click(w->btnMini);
    EXPECT_TRUE(pump_until([&] { return w->IsIconized(); }));
}

}  // namespace
