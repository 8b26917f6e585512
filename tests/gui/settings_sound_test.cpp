// The settings window's sounds: each button plays its sound as the fields hold it now (the file
// typed or chosen, else the built-in sound chosen above; the volume typed), what cannot play is
// said where it was asked for, a save keeps the group's values, and an end whose file cannot play
// says so once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "end_popup.h"
#include "settings_window_fixture.h"

namespace settings_window_test {
namespace {

// A WAV of this many samples, every one at level: 8 kHz, 16 bits, mono.
std::string level_wav(std::uint32_t samples, std::int16_t level) {
    std::string wav = "RIFF";
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(36 + 2 * samples, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(2 * samples, 4);
    for (std::uint32_t i = 0; i < samples; ++i) put(static_cast<std::uint16_t>(level), 2);
    return wav;
}

// How many samples of the recording are at level.
long samples_at(const std::string& recording, std::int16_t level) {
    const std::string raw = read_file(recording);
    long n = 0;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(
            static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
        n += sample == level ? 1 : 0;
    }
    return n;
}

wxTextCtrl* field(W* f, const char* name) { return named<wxTextCtrl>(f, name); }
void type(W* f, const char* name, const std::string& text) {
    field(f, name)->ChangeValue(wxString::FromUTF8(text));
}
wxButton* button(W* f, const char* name) { return named<wxButton>(f, name); }

TEST_F(Settings, EachSoundIsHeardAsTheFieldsHoldItNow) {
    open_main();
    write_file(dir_->file("bell.wav"), level_wav(4000, 3000));
    const std::string recording = dir_->file("heard.raw");
    const RecordedSound recorded(recording);
    SettingsWindow* f = open_settings();
    // Typed, not saved.
    type(f, SoundGroup::kVolumeFieldName, "50");
    type(f, SoundGroup::kBreakEndFileName, " " + dir_->file("bell.wav") + " ");
    click(button(f, SoundGroup::kHearBreakEndName));
    EXPECT_TRUE(wait_until([&] { return samples_at(recording, 1500) == 4000; }, 10s))
        << "the file at half its level";

    // An empty field plays the built-in sound chosen above, which is not saved either.
    std::filesystem::remove(recording);
    choose(sound(f), 2);
    ASSERT_TRUE(wait_until([&] { return timer_->timer().sounds().playing(); }));
    ASSERT_TRUE(wait_until([&] { return !timer_->timer().sounds().playing(); }, 20s));
    std::filesystem::remove(recording);
    click(button(f, SoundGroup::kHearWorkEndName));
    EXPECT_TRUE(wait_until([&] { return recorded.played_whole("sound/sound3.wav"); }, 20s))
        << recorded.bytes();

    for (const char* hear : {SoundGroup::kHearWarningName, SoundGroup::kHearTickName}) {
        std::filesystem::remove(recording);
        click(button(f, hear));
        EXPECT_TRUE(wait_until([&] { return recorded.bytes() > 0; })) << hear;
        EXPECT_TRUE(wait_until([&] { return !timer_->timer().sounds().playing(); }, 10s));
    }
    EXPECT_TRUE(recorded.played_whole("sound/tick.wav"));
}

TEST_F(Settings, ASoundThatCannotPlayIsSaidWhereItWasAskedFor) {
    open_main();
    write_file(dir_->file("notes.mp3"), "not a sound at all");
    const RecordedSound recorded(dir_->file("heard.raw"));
    SettingsWindow* f = open_settings();
    type(f, SoundGroup::kWorkEndFileName, dir_->file("notes.mp3"));
    DialogRecorder dialogs;
    click(button(f, SoundGroup::kHearWorkEndName));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find(dir_->file("notes.mp3")), std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_FALSE(timer_->timer().sounds().playing());
}

TEST_F(Settings, SoundValuesShowValidateAndSave) {
    open_main({{"sound/work_end_file", "/music/bell.ogg"}, {"sound/tick", "True"}});
    SettingsWindow* f = open_settings();
    EXPECT_EQ(text(field(f, SoundGroup::kWorkEndFileName)), "/music/bell.ogg");
    EXPECT_EQ(text(field(f, SoundGroup::kBreakEndFileName)), "");
    EXPECT_EQ(text(field(f, SoundGroup::kVolumeFieldName)), "100");
    EXPECT_TRUE(check_box(f, SoundGroup::kTickName)->GetValue());

    // Out of range: said, and nothing saved.
    type(f, SoundGroup::kVolumeFieldName, "101");
    type(f, SoundGroup::kWarningFieldName, "六十");
    DialogRecorder dialogs;
    click(save(f));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_EQ(dialogs.shown[0].message,
              "音量は0～100の数字を入力してください\n終了前の予告の秒数は数字を入力してください\n");

    type(f, SoundGroup::kVolumeFieldName, "40");
    type(f, SoundGroup::kWarningFieldName, "６０");
    type(f, SoundGroup::kWorkEndFileName, "");
    type(f, SoundGroup::kBreakEndFileName, "  /music/休憩 の 音.flac ");
    check_box(f, SoundGroup::kTickName)->SetValue(false);
    type(f, SoundGroup::kTickVolumeFieldName, "5");
    click(save(f));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }))
        << dialogs.shown.back().message;
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("sound", "volume"), "40");
    EXPECT_EQ(disk.get("sound", "warning_seconds"), "６０");
    EXPECT_EQ(disk.get("sound", "work_end_file"), "");
    EXPECT_EQ(disk.get("sound", "break_end_file"), "/music/休憩 の 音.flac");
    EXPECT_EQ(disk.get("sound", "tick"), "False");
    EXPECT_EQ(disk.get("sound", "tick_volume"), "5");
}

// The built-in sound plays in the place of a file that cannot; the window says so at the first
// such end, not at every one.
TEST_F(Settings, AnEndsFileThatCannotPlayIsToldOnce) {
    MainWindow* w = open_main({{"button/btn1_time", "0"}, {"sound/work_end_file", "gone.ogg"}});
    const RecordedSound recorded(dir_->file("heard.raw"));
    DialogRecorder dialogs;
    for (int end = 0; end < 2; ++end) {
        click(preset(w, 1));
        ASSERT_TRUE(wait_until(
            [&] { return timer_->countdown().state() == CountdownState::Finished; }, 4s));
        EXPECT_TRUE(wait_until([&] { return recorded.played_whole("sound/sound1.wav"); }, 20s));
        ASSERT_TRUE(wait_until([&] { return !timer_->timer().sounds().playing(); }, 20s));
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].message.find("gone.ogg"), std::string::npos);
    EXPECT_TRUE(open_windows<EndPopup>().empty()) << "a sound played: no message";
}

}  // namespace
}  // namespace settings_window_test
