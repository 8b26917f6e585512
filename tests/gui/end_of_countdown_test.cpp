// The end of a countdown: the log entry, then the sound or the message window; what happens when
// either cannot be had.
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
#include "settings_window.h"

namespace {

using namespace main_window_test;

TEST_F(MainWindowTest, CompletionWritesTheLogAndShowsThePopup) {
    use_folder(config_with({{"button/btn2_time", "0"},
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
    EXPECT_EQ(countdown().state(), CountdownState::Finished);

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
    // Clicks are handled in their order: once the log's has been, the pause's was too.
    click(small_button(w, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return !open_windows<LogWindow>().empty(); }));
    EXPECT_TRUE(open_windows<EndPopup>().empty());
    EXPECT_EQ(countdown().state(), CountdownState::Finished);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_FALSE(disk.has("timer_log", "log2"));
    EXPECT_EQ(disk.get("timer_log", "current"), "2");
}

TEST_F(MainWindowTest, FailedLogWriteKeepsTheNoticeAndTellsTheUserOnce) {
    use_folder(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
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
    EXPECT_TRUE(timer().settings().has("timer_log", "log1"));
    EXPECT_TRUE(timer().settings().has("timer_log", "log2"));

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

// The cycle's own starts answer the end messages before them: six ends by themselves leave the
// last end's message alone; a start from the notification answers that one too. (Ends of the
// user's own presets each keep theirs, as above.)
TEST_F(MainWindowTest, EndMessagesDoNotPileUpUnderTheCyclesOwnStarts) {
    use_folder(config_with({{"button/btn1_time", "0"},
                            {"button/btn2_time", "0"},
                            {"timer/end_type", "2"},
                            {"cycle/auto_start_breaks", "True"},
                            {"cycle/auto_start_work", "True"}}));
    open_main();
    timer().session().start(Preset::Work, StartedBy::Button);
    timer().send_ticks(6);
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().size() == 1; }, 4s))
        << open_windows<EndPopup>().size();
    wait_for(kSecondLook);
    EXPECT_EQ(open_windows<EndPopup>().size(), 1u);
    timer().session().start(Preset::Work, StartedBy::Notification);
    EXPECT_TRUE(wait_until([] { return open_windows<EndPopup>().empty(); }, 4s));
}

TEST_F(MainWindowTest, SoundIsPlayedToItsEnd) {
    WorkDir& dir = use_folder(
        config_with({{"button/btn3_time", "0"}, {"timer/end_type", "1"}, {"timer/sound", "3"}}));
    const RecordedSound sound(dir.file("played.raw"));
    MainWindow* w = open_main();
    click(preset(w, 3));
    ASSERT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Finished; }, 4s));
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
    WorkDir& dir = use_folder(config_with({{"button/btn1_time", "0"},
                                           {"button/btn2_time", "1"},
                                           {"timer/end_type", "1"},
                                           {"timer/sound", "1"}}));
    // Far longer than the test waits, played in real time.
    dir.put_sound("sound1.wav", silent_wav(30));
    const std::string recording = dir.file("played.raw");
    const RecordedSound sound(recording, RecordedSound::Pace::RealTime);
    MainWindow* w = open_main();
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Finished; }, 4s));
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(recording); }));

    // Clicks and ticks go on meanwhile, and the sound with them.
    click(preset(w, 2));
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "00:58"; }, 6s));
    const auto early = std::filesystem::file_size(recording);
    EXPECT_LT(early, 30u * 8000 * 2 / 2) << "the sound was not playing alongside";
    EXPECT_TRUE(wait_until([&] { return std::filesystem::file_size(recording) > early; }));

    // Closing the window ends its countdown, and its sound with it.
    w->Destroy();
    EXPECT_TRUE(wait_until([&] { return !timer().timer().sounds().playing(); }));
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
    WorkDir& dir = use_folder(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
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

// Where the start has told that nothing will be stored (config.ini is a folder), the end of a
// countdown says nothing more about it.
TEST_F(MainWindowTest, ALogThatCannotBeStoredIsToldAtStartNotAgainAtTheEnd) {
    WorkDir& dir = use_folder(nullptr);
    std::filesystem::create_directory(dir.file("config.ini"));
    const RecordedSound sound(dir.file("played.raw"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    click(preset(w, 2));  // five minutes
    ASSERT_EQ(countdown().state(), CountdownState::Running);
    timer().send_ticks(5 * 60 + 1);
    ASSERT_EQ(countdown().state(), CountdownState::Finished);
    EXPECT_TRUE(timer().settings().has("timer_log", "log1"));
    wait_for(300ms);
    EXPECT_EQ(dialogs.shown.size(), 1u) << dialogs.shown.back().message;
}

}  // namespace
