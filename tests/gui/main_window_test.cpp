#include "main_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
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
#include "scoped_env.h"
#include "settings_window.h"

namespace {

using namespace std::chrono_literals;

// After a state is reached, long enough for a doubled action to show.
constexpr auto kSecondLook = 300ms;

std::string label_of(wxWindow* text) { return text->GetLabel().utf8_string(); }

wxButton* preset(MainWindow* w, int n) {
    return named<wxButton>(w, MainWindow::kPresetNames[n - 1]);
}
wxWindow* remaining(MainWindow* w) { return named<wxWindow>(w, MainWindow::kRemainingName); }
std::string remaining_text(MainWindow* w) { return label_of(remaining(w)); }
wxBitmapButton* small_button(MainWindow* w, const char* name) {
    return named<wxBitmapButton>(w, name);
}
wxBitmapButton* pause_button(MainWindow* w) { return small_button(w, MainWindow::kPauseName); }
wxButton* ok_button(EndPopup* popup) { return named<wxButton>(popup, EndPopup::kOkName); }

// Whether the pause button shows the image in the file, pixel for pixel.
bool shows_image(MainWindow* w, const char* path) {
    const wxImage shown = pause_button(w)->GetBitmap().ConvertToImage();
    const wxImage file(path, wxBITMAP_TYPE_PNG);
    return shown.IsOk() && file.IsOk() && shown.GetSize() == file.GetSize() &&
           std::equal(shown.GetData(), shown.GetData() + 3 * file.GetWidth() * file.GetHeight(),
                      file.GetData());
}

class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    MainWindow* open_main() {
        auto* window = new MainWindow();
        window->Centre();
        window->Show();
        wait_until([window] { return window->IsShownOnScreen(); });
        return window;
    }
};

TEST_F(MainWindowTest, LooksAsSpecifiedBeforeAnyCountdown) {
    WorkDir dir(config_with({{"button/btn1_time", "05"}}));
    MainWindow* w = open_main();
    EXPECT_EQ(w->GetTitle().utf8_string(), "なぎタイマー");
    const long style = w->GetWindowStyleFlag();
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_EQ(preset(w, 1)->GetLabel().utf8_string(), "05分");
    EXPECT_EQ(preset(w, 2)->GetLabel().utf8_string(), "5分");
    EXPECT_EQ(preset(w, 3)->GetLabel().utf8_string(), "15分");
    EXPECT_EQ(remaining_text(w), "00:00");
    // The remaining time is the large text of the window.
    EXPECT_GE(remaining(w)->GetTextExtent("00:00").y,
              2 * preset(w, 1)->GetTextExtent(preset(w, 1)->GetLabel()).y);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    for (const char* name :
         {MainWindow::kPauseName, MainWindow::kMinimiseName, MainWindow::kLogName,
          MainWindow::kHelpName, MainWindow::kSettingsName}) {
        const wxSize image = small_button(w, name)->GetBitmap().GetSize();
        const wxSize room = small_button(w, name)->GetClientSize();
        EXPECT_TRUE(image.x <= room.x && image.y <= room.y) << name << ": the image is cut off";
    }

    // Creation order is the focus order: help before settings.
    const wxWindowList& children = preset(w, 1)->GetParent()->GetChildren();
    std::vector<wxWindow*> order(children.begin(), children.end());
    const std::vector<wxWindow*> expected = {
        preset(w, 1),
        preset(w, 2),
        preset(w, 3),
        pause_button(w),
        remaining(w),
        small_button(w, MainWindow::kMinimiseName),
        small_button(w, MainWindow::kLogName),
        small_button(w, MainWindow::kHelpName),
        small_button(w, MainWindow::kSettingsName),
    };
    EXPECT_EQ(order, expected);

    // Every control fits in the window.
    const wxRect client(wxPoint(0, 0), w->GetClientSize());
    for (wxWindow* child : expected) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
    }
    screenshot("main_window");
}

// A preset's label is shown whole for the widest values it may hold.
TEST_F(MainWindowTest, PresetLabelsAreShownWhole) {
    for (const char* minutes : {"60", "\uFF16\uFF10"}) {
        WorkDir dir(config_with({{"button/btn2_time", minutes}}));
        MainWindow* w = open_main();
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(preset(w, 2)->GetHandle()));
        ASSERT_TRUE(GTK_IS_LABEL(label));
        EXPECT_EQ(gtk_label_get_text(GTK_LABEL(label)), std::string(minutes) + "分");
        int needed = 0;
        gtk_widget_get_preferred_width(label, nullptr, &needed);
        EXPECT_LE(needed, gtk_widget_get_allocated_width(label)) << minutes << ": cut off";
        close_all_windows();
    }
}

// What a person sees when the pointer rests on each button.
TEST_F(MainWindowTest, EachButtonTellsWhatItDoesWhenThePointerRestsOnIt) {
    WorkDir dir(config_with({}));
    MainWindow* w = open_main();
    const std::pair<const char*, const char*> tips[] = {
        {MainWindow::kPresetNames[0],
         "タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。"},
        {MainWindow::kPresetNames[1],
         "タイマーを開始します。設定したショートカットキー ＋ 2でも開始できます。"},
        {MainWindow::kPresetNames[2],
         "タイマーを開始します。設定したショートカットキー ＋ 3でも開始できます。"},
        {MainWindow::kPauseName,
         "タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。"},
        {MainWindow::kMinimiseName, "最小化"},
        {MainWindow::kLogName, "ログを表示"},
        {MainWindow::kHelpName, "ヘルプ"},
        {MainWindow::kSettingsName, "設定"},
    };
    for (const auto& [name, tip] : tips) {
        hover(find_named(w, name));
        EXPECT_TRUE(wait_until([&] { return shown_tooltip() == tip; }))
            << name << " shows \"" << shown_tooltip() << "\"";
    }
}

TEST_F(MainWindowTest, ClickStartsTheCountdownAndTheToggleSwapsTheImage) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    MainWindow* w = open_main();
    click(preset(w, 1));
    EXPECT_EQ(remaining_text(w), "00:00");  // untouched until the first tick
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "01:00"; }, 3s));
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "00:59"; }, 3s));
    screenshot("main_window_running");

    EXPECT_TRUE(shows_image(w, "img/pause.png"));

    click(pause_button(w));
    EXPECT_TRUE(wait_until([&] { return w->countdown().state() == CountdownState::Paused; }));
    wait_for(kSecondLook);  // a click that toggled twice would be running again
    EXPECT_EQ(w->countdown().state(), CountdownState::Paused);
    EXPECT_TRUE(shows_image(w, "img/play.png"));
    const std::string paused_at = remaining_text(w);
    wait_for(1500ms);
    EXPECT_EQ(remaining_text(w), paused_at);
    click(pause_button(w));
    EXPECT_TRUE(wait_until([&] { return w->countdown().state() == CountdownState::Running; }));
    wait_for(kSecondLook);
    EXPECT_EQ(w->countdown().state(), CountdownState::Running);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) != paused_at; }, 3s));
}

TEST_F(MainWindowTest, ToggleBeforeAnyStartDoesNothing) {
    WorkDir dir(config_with({}));
    MainWindow* w = open_main();
    click(pause_button(w));
    wait_for(1200ms);
    EXPECT_EQ(w->countdown().state(), CountdownState::Idle);
    EXPECT_EQ(remaining_text(w), "00:00");
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
}

TEST_F(MainWindowTest, CompletionWritesTheLogAndShowsThePopup) {
    WorkDir dir(config_with({{"button/btn2_time", "0"},
                             {"timer/end_type", "2"},
                             {"timer/end_message", "休憩しよう & 50%"},
                             {"timer_log/max", "3"}}));
    MainWindow* w = open_main();
    click(preset(w, 2));
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }, 4s));
    EndPopup* popup = open_windows<EndPopup>().front();
    EXPECT_EQ(popup->GetTitle().utf8_string(), "タイマー終了");
    EXPECT_EQ(named<wxStaticText>(popup, EndPopup::kMessageName)->GetLabelText().utf8_string(),
              "休憩しよう & 50%");
    EXPECT_EQ(popup->GetParent(), w);
    EXPECT_EQ(remaining_text(w), "00:00");
    EXPECT_EQ(w->countdown().state(), CountdownState::Finished);

    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    const std::string entry = disk.get("timer_log", "log1");
    EXPECT_EQ(entry.rfind("0分,", 0), 0u) << entry;
    EXPECT_EQ(disk.get("timer_log", "current"), "2");
    EXPECT_EQ(disk.get("timer", "end_message"), "休憩しよう & 50%");
    screenshot("end_popup");

    click(ok_button(popup));
    EXPECT_TRUE(wait_until([] { return open_windows<EndPopup>().empty(); }));

    // The toggle after a completion does nothing: no second entry, no second notice, and the
    // button keeps its image.
    click(pause_button(w));
    wait_for(1500ms);
    EXPECT_TRUE(open_windows<EndPopup>().empty());
    EXPECT_EQ(w->countdown().state(), CountdownState::Finished);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_FALSE(disk.has("timer_log", "log2"));
    EXPECT_EQ(disk.get("timer_log", "current"), "2");
}

TEST_F(MainWindowTest, FailedLogWriteKeepsTheNoticeAndTellsTheUserOnce) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    MainWindow* w = open_main();
    // A directory where the file should be: no write can replace it, even as root.
    std::filesystem::remove("config.ini");
    std::filesystem::create_directory("config.ini");
    DialogRecorder dialogs;
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().size() == 1; }, 4s));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find("config.ini"), std::string::npos);
    move_to(open_windows<EndPopup>().front(), 0, 0);  // off the preset button
    click(preset(w, 1));                              // completes once more
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().size() == 2; }, 4s));
    wait_for(200ms);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(w->settings().has("timer_log", "log1"));
    EXPECT_TRUE(w->settings().has("timer_log", "log2"));

    // Once the file can be written again, the next completion stores every entry.
    std::filesystem::remove("config.ini");
    for (EndPopup* popup : open_windows<EndPopup>()) move_to(popup, 0, 0);
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([] { return std::filesystem::is_regular_file("config.ini"); }, 4s));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_TRUE(disk.has("timer_log", "log1"));
    EXPECT_TRUE(disk.has("timer_log", "log3"));
}

TEST_F(MainWindowTest, SoundIsPlayedToItsEnd) {
    WorkDir dir(
        config_with({{"button/btn3_time", "0"}, {"timer/end_type", "1"}, {"timer/sound", "3"}}));
    const RecordedSound sound(dir.file("played.raw"));
    MainWindow* w = open_main();
    click(preset(w, 3));
    ASSERT_TRUE(wait_until([&] { return w->countdown().state() == CountdownState::Finished; }, 4s));
    // The entry is stored before the sound begins.
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_TRUE(disk.has("timer_log", "log1"));
    EXPECT_TRUE(wait_until([&] { return sound.played_whole("sound/sound3.wav"); }, 20s))
        << sound.bytes();
    EXPECT_TRUE(open_windows<EndPopup>().empty());
}

// A silent WAV of this many seconds (8 kHz, 16 bits, mono).
std::string silent_wav(int seconds) {
    const std::uint32_t data = 8000 * 2 * static_cast<std::uint32_t>(seconds);
    std::string wav = "RIFF";
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    u32(36 + data);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(8000);      // samples a second
    u32(8000 * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);        // bits a sample
    wav += "data";
    u32(data);
    wav.append(data, '\0');
    return wav;
}

TEST_F(MainWindowTest, TheTimerGoesOnWhileTheEndSoundPlays) {
    WorkDir dir(config_with({{"button/btn1_time", "0"},
                             {"button/btn2_time", "1"},
                             {"timer/end_type", "1"},
                             {"timer/sound", "1"}}));
    // Far longer than the test waits, played in real time. In a sound/ of the folder's own:
    // through the link, the source tree's file would be replaced.
    std::filesystem::remove(dir.file("sound"));
    std::filesystem::create_directory(dir.file("sound"));
    write_file(dir.file("sound/sound1.wav"), silent_wav(30));
    const std::string recording = dir.file("played.raw");
    const RecordedSound sound(recording, RecordedSound::Pace::RealTime);
    MainWindow* w = open_main();
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([&] { return w->countdown().state() == CountdownState::Finished; }, 4s));
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(recording); }));

    // Clicks and ticks go on meanwhile, and the sound with them.
    click(preset(w, 2));
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "00:58"; }, 6s));
    const auto early = std::filesystem::file_size(recording);
    EXPECT_LT(early, 30u * 8000 * 2 / 2) << "the sound was not playing alongside";
    EXPECT_TRUE(wait_until([&] { return std::filesystem::file_size(recording) > early; }));
}

// The end of a period is never silent: a sound that cannot play gives the popup instead.
struct Unplayable {
    const char* name;
    const char* driver;  // SDL_AUDIODRIVER
    bool sound_folder;
};

void PrintTo(const Unplayable& c, std::ostream* os) { *os << c.name; }

class SoundThatCannotPlay : public MainWindowTest,
                            public ::testing::WithParamInterface<Unplayable> {};

TEST_P(SoundThatCannotPlay, GivesThePopupInstead) {
    const Unplayable& c = GetParam();
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    if (!c.sound_folder) std::filesystem::remove(dir.file("sound"));
    const RecordedSound sound(dir.file("played.raw"));
    const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    MainWindow* w = open_main();
    click(preset(w, 1));
    EXPECT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }, 4s));
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundThatCannotPlay,
                         ::testing::Values(Unplayable{"no_audio_device", "no-such-driver", true},
                                           Unplayable{"missing_sound_file", "disk", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An xdg-open of the test's own: it records its arguments and ends with the given status.
void stub_xdg_open(const WorkDir& dir, int status) {
    const std::string stub_dir = dir.file("stub");
    std::filesystem::create_directories(stub_dir);
    write_file(stub_dir + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                           dir.file("opened") + "\"\nexit " +
                                           std::to_string(status) + "\n");
    std::filesystem::permissions(stub_dir + "/xdg-open", std::filesystem::perms::owner_all);
}

TEST_F(MainWindowTest, HelpOpensTheAbsolutePathWithXdgOpen) {
    WorkDir dir(config_with({}));
    stub_xdg_open(dir, 0);
    ScopedEnv path("PATH", dir.file("stub") + ":" + std::getenv("PATH"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    click(small_button(w, MainWindow::kHelpName));
    ASSERT_TRUE(wait_until([&] { return !read_file(dir.file("opened")).empty(); }));
    EXPECT_EQ(read_file(dir.file("opened")), dir.path() + "/help.html\n");
    wait_for(300ms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, HelpThatCannotBeOpenedSaysWhereItWasLookedFor) {
    WorkDir dir(config_with({}));
    ScopedEnv path("PATH", dir.file("stub") + ":" + std::getenv("PATH"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();

    // No browser: the opener fails, and says so only once it has ended.
    stub_xdg_open(dir, 3);
    click(small_button(w, MainWindow::kHelpName));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find(dir.path() + "/help.html"), std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_FALSE(read_file(dir.file("opened")).empty());

    // No page: nothing is launched.
    std::filesystem::remove(dir.file("opened"));
    std::filesystem::remove(dir.file("help.html"));
    click(small_button(w, MainWindow::kHelpName));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 2; }));
    EXPECT_NE(dialogs.shown[1].message.find(dir.path() + "/help.html"), std::string::npos);
    wait_for(300ms);
    EXPECT_FALSE(std::filesystem::exists(dir.file("opened")));
}

TEST_F(MainWindowTest, WindowIconHasEverySizeOfTheIconFile) {
    WorkDir dir(config_with({}));
    MainWindow* w = open_main();
    const wxIconBundle& icons = w->GetIcons();
    std::vector<int> sizes;
    for (size_t i = 0; i < icons.GetIconCount(); ++i) {
        const wxIcon icon = icons.GetIconByIndex(i);
        EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
        sizes.push_back(icon.GetWidth());
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

// Missing or broken pictures leave the window without them, and never stop or interrupt it.
struct Pictures {
    const char* name;
    void (*make)(const std::string& folder);
};

void PrintTo(const Pictures& c, std::ostream* os) { *os << c.name; }

class UnusablePictures : public MainWindowTest, public ::testing::WithParamInterface<Pictures> {};

TEST_P(UnusablePictures, LeaveTheWindowWorking) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    std::filesystem::remove(dir.file("img"));
    GetParam().make(dir.file("img"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    EXPECT_EQ(w->GetIcons().GetIconCount(), 0u);
    click(preset(w, 1));
    EXPECT_TRUE(wait_until([&] { return remaining_text(w) == "01:00"; }, 3s));
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusablePictures,
    ::testing::Values(Pictures{"missing", [](const std::string&) {}},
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
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A first start in an empty folder offers the defaults wherever the user looks: the presets, the
// settings window, the hot keys; and config.ini is made with them.
TEST_F(MainWindowTest, AFirstStartOffersTheDefaults) {
    WorkDir dir(nullptr);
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
    EXPECT_EQ(field(SettingsWindow::kMinutesFieldNames[0]), "25");
    EXPECT_EQ(field(SettingsWindow::kMinutesFieldNames[1]), "5");
    EXPECT_EQ(field(SettingsWindow::kMinutesFieldNames[2]), "15");
    EXPECT_EQ(field(SettingsWindow::kLogSizeFieldName), "200");
    EXPECT_EQ(field(SettingsWindow::kEndMessageName), "時間になりました。お疲れさまでした。");
    EXPECT_EQ(named<wxRadioBox>(settings, SettingsWindow::kEndActionName)->GetSelection(), 0)
        << "a sound at the end";
    EXPECT_EQ(named<wxRadioBox>(settings, SettingsWindow::kSoundName)->GetSelection(), 0);
    const bool modifiers[] = {true, true, false, false};  // Alt, Ctrl, Shift, Windows
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(named<wxCheckBox>(settings, SettingsWindow::kModifierNames[i])->GetValue(),
                  modifiers[i])
            << i;
    }
    move_to(settings, 400, 400);
    click(named<wxWindow>(settings, SettingsWindow::kCancelName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));

    press("ctrl+alt", "2");
    EXPECT_TRUE(wait_until([&] { return w->countdown().minutes_text() == "5"; }));

    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "25");
    EXPECT_EQ(disk.get("timer_log", "max"), "200");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, BrokenConfigIsSetAsideAndTheUserIsToldOnce) {
    WorkDir dir("[button]\nbtn1_time = 7\n\xFF\xFE\n");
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
        WorkDir dir(nullptr);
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
        move_to(settings, 400, 400);
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
        EXPECT_EQ(dialogs.shown.size(), 2u) << "the failed save is reported";
        EXPECT_EQ(fs::symlink_status(dir.file("config.ini")).type(), type);
        close_all_windows();
    }
}

TEST_F(MainWindowTest, MinimiseButtonIconisesTheWindow) {
    WorkDir dir(config_with({}));
    const WindowManager wm;
    MainWindow* w = open_main();
    wait_for(300ms);
    click(small_button(w, MainWindow::kMinimiseName));
    EXPECT_TRUE(wait_until([&] { return w->IsIconized(); }));
}

}  // namespace
