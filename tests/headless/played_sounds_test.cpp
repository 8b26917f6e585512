// The session's sounds on the sound player, onto the stand-in device: the user's file for an end,
// the built-in sound in its place when it cannot play (and the session told so), the warning and
// the tick from sound/, and nothing when no device opens, said once on the terminal.
#include "played_sounds.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scoped_env.h"
#include "stand_in_device.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using namespace stand_in;
using Played = TimerSounds::Played;

class PlayedSoundsTest : public ::testing::Test {
protected:
    PlayedSoundsTest() {
        // The folder's own built-in sounds, each at a level of its own.
        std::filesystem::create_directory(dir_.file("sound"));
        write_file(dir_.file("sound/sound2.wav"), level_wav(100ms, 2000));
        write_file(dir_.file("sound/warning.wav"), level_wav(100ms, 1200));
        write_file(dir_.file("sound/tick.wav"), level_wav(20ms, 800));
        write_file(dir_.file("mine.wav"), level_wav(100ms, 3000));
        write_file(dir_.file("broken.ogg"), "OggS, then nothing a decoder could read");
        sdl_.reset();
    }
    // What the device was given, once the sound has played out: how many samples at level.
    long heard_at(std::int16_t level) {
        EXPECT_TRUE(wait_until([&] { return !player_.playing(); }));
        const long n = count_of(sdl_.samples().values, level);
        sdl_.reset();
        return n;
    }

    TestDir dir_;
    StandInSdl sdl_;
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    SoundPlayer player_{SoundPlayerSetup{"", STAND_IN_SDL_PATH}};
    PlayedSounds sounds_{player_};
};

TEST_F(PlayedSoundsTest, TheUsersFileOrTheBuiltInSoundInItsPlace) {
    EXPECT_EQ(sounds_.play_end(dir_.file("mine.wav"), 2, 100), Played::Chosen);
    EXPECT_EQ(heard_at(3000), 800);
    EXPECT_EQ(sounds_.play_end("", 2, 50), Played::Chosen);
    EXPECT_EQ(heard_at(1000), 800) << "the built-in sound at half its level";
    for (const std::string& unplayable : {dir_.file("broken.ogg"), dir_.file("missing.mp3")}) {
        EXPECT_EQ(sounds_.play_end(unplayable, 2, 100), Played::BuiltIn) << unplayable;
        EXPECT_EQ(heard_at(2000), 800) << unplayable;
    }
}

TEST_F(PlayedSoundsTest, TheWarningAndTheTickAreSoundsOwnFiles) {
    sounds_.play_warning(100);
    EXPECT_EQ(heard_at(1200), 800);
    sounds_.tick(50);
    EXPECT_EQ(heard_at(400), 160);
}

TEST_F(PlayedSoundsTest, WithoutADeviceNothingPlaysAndTheTerminalHearsOfItOnce) {
    sdl_.reset(StandInSdl::Device::CannotOpen);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sounds_.play_end(dir_.file("mine.wav"), 2, 100), Played::Nothing);
    EXPECT_EQ(sounds_.play_end("", 2, 100), Played::Nothing);
    sounds_.play_warning(100);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "wbtimer: no sound device; the end message is shown instead\n");
    // Without its built-in sound either, an end has nothing to play.
    sdl_.reset();
    std::filesystem::remove(dir_.file("sound/sound2.wav"));
    EXPECT_EQ(sounds_.play_end(dir_.file("broken.ogg"), 2, 100), Played::Nothing);
}

}  // namespace
