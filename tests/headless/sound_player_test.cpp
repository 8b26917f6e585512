// The sound player through the real SDL_mixer onto a stand-in device that keeps the samples it is
// given: it returns at once, keeps the device open until the sound has played out (the mixer done,
// then the device's own buffer), closes it anyway when the device never asks for samples, lets a
// new sound replace one that plays, scales every sample by the volume, decodes each kind of file
// the timer offers, plays every stream as an event's, and keeps the device open between ticks,
// mixing them with what plays.
#include "sound_player.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "scoped_env.h"
#include "stand_in_device.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using namespace stand_in;

const std::string kFixtures = SOURCE_DIR "/tests/headless/fixtures/sounds/";

// The level of what is not silence, in decibels of full scale, and how long it lasts.
struct Heard {
    double rms_db = -200;
    double seconds = 0;
};

Heard heard(const Samples& got) {
    const auto first = std::find_if(got.values.begin(), got.values.end(),
                                    [](std::int16_t s) { return std::abs(s) > 30; });
    const auto last = std::find_if(got.values.rbegin(), got.values.rend(),
                                   [](std::int16_t s) { return std::abs(s) > 30; });
    if (first == got.values.end()) return {};
    double sum = 0;
    long n = 0;
    for (auto s = first; s != last.base(); ++s, ++n) sum += double(*s) * double(*s);
    return {10 * std::log10(sum / n / (32768.0 * 32768.0)), double(n) / got.channels / got.rate};
}

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        write_file(dir_.file("short.wav"), level_wav(300ms, 3000));
        write_file(dir_.file("long.wav"), level_wav(5000ms, 1000));
        sdl_.reset();
    }
    std::string file(const char* name) const { return dir_.file(name); }
    bool played_out() {
        return wait_until([&] { return !player_.playing(); }, 10s);
    }

    TestDir dir_;
    StandInSdl sdl_;
    // The real SDL, with no device of its own to look for.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    SoundPlayer player_{SoundPlayerSetup{"テストの音", STAND_IN_SDL_PATH}};
};

TEST_F(SoundPlayerTest, ClosesTheDeviceOnlyOnceTheSoundHasPlayedOut) {
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    // Back at once: nothing has been closed, the device has hardly begun.
    EXPECT_TRUE(player_.playing());
    EXPECT_EQ(sdl_.when("close"), -1);
    ASSERT_TRUE(played_out());

    // In the file's own format, every sample as it was.
    const Samples got = sdl_.samples();
    EXPECT_EQ(got.rate, 8000);
    EXPECT_EQ(got.channels, 1);
    EXPECT_EQ(count_of(got.values, 3000), 8000 * 300 / 1000);
    const long opened = sdl_.when("open 1 8000 1");
    const long closed = sdl_.when("close 1");
    ASSERT_GE(opened, 0);
    // The sound's length, then the device's own buffer of 2048 frames.
    EXPECT_GE(closed, opened + 300 + 2048 * 1000 / 8000);
    EXPECT_GE(sdl_.when("quit"), closed);
}

TEST_F(SoundPlayerTest, AStuckDeviceIsClosedAfterTheSoundsLengthAndAMargin) {
    sdl_.reset(StandInSdl::Device::Stalls);
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    ASSERT_TRUE(played_out());
    EXPECT_TRUE(sdl_.samples().values.empty());
    EXPECT_GE(sdl_.when("close 1"), sdl_.when("open 1") + 300 + 2000);
}

TEST_F(SoundPlayerTest, ANewSoundReplacesTheOneThatPlays) {
    ASSERT_EQ(player_.play(file("long.wav")), PlayResult::Playing);
    ASSERT_TRUE(wait_until([&] { return count_of(sdl_.samples().values, 1000) > 0; }));
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    ASSERT_TRUE(played_out());
    const Samples got = sdl_.samples();
    // The first stops where the second begins, which plays whole, on a device of its own.
    const auto second = std::find(got.values.begin(), got.values.end(), 3000);
    EXPECT_EQ(std::count(second, got.values.end(), 1000), 0);
    EXPECT_LT(count_of(got.values, 1000), 8000 * 2) << "the first went on";
    EXPECT_EQ(count_of(got.values, 3000), 8000 * 300 / 1000);
    EXPECT_LE(sdl_.when("close 1"), sdl_.when("open 2"));
}

TEST_F(SoundPlayerTest, GoingAwayOrStoppingCutsTheSoundShort) {
    {
        SoundPlayer player(SoundPlayerSetup{"", STAND_IN_SDL_PATH});
        ASSERT_EQ(player.play(file("long.wav")), PlayResult::Playing);
    }
    EXPECT_GE(sdl_.when("close 1"), 0);
    EXPECT_GE(sdl_.when("quit"), 0);

    // The timer's window closing stops its sound; the player plays the next one as ever.
    ASSERT_EQ(player_.play(file("long.wav")), PlayResult::Playing);
    player_.stop();
    EXPECT_FALSE(player_.playing());
    EXPECT_GE(sdl_.when("close 2"), 0);
    player_.stop();
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    EXPECT_TRUE(player_.playing());
}

// Each volume scales each sample as the mixer does (its 128 steps: truncated towards zero); 100
// leaves the file's samples as they are.
TEST_F(SoundPlayerTest, TheVolumeScalesEverySample) {
    std::vector<std::int16_t> saw;
    for (int i = 0; i < 4000; ++i)
        saw.push_back(static_cast<std::int16_t>((i % 401) * 150 - 30000));
    write_file(file("saw.wav"), wav_of(saw, 16000));
    const struct {
        int volume;
        int of_128;
    } cases[] = {{100, 128}, {50, 64}, {25, 32}, {0, 0}};
    for (const auto& c : cases) {
        sdl_.reset();
        ASSERT_EQ(player_.play(file("saw.wav"), c.volume), PlayResult::Playing);
        ASSERT_TRUE(played_out()) << c.volume;
        const Samples got = sdl_.samples();
        const auto first = std::find_if(got.values.begin(), got.values.end(),
                                        [](std::int16_t s) { return s != 0; });
        if (c.of_128 == 0) {
            EXPECT_EQ(first, got.values.end()) << "something was heard at 0";
            continue;
        }
        ASSERT_GE(got.values.end() - first, static_cast<long>(saw.size())) << c.volume;
        for (std::size_t i = 0; i < saw.size(); ++i) {
            ASSERT_EQ(first[static_cast<long>(i)], saw[i] * c.of_128 / 128)
                << "volume " << c.volume << ", sample " << i;
        }
    }
}

// The same tone in each kind of file: each decodes to its level and length, and half the volume is
// six decibels less.
TEST_F(SoundPlayerTest, EachKindOfFilePlaysAtItsLevel) {
    const double tone_db = -9.03;  // a sine at half of full scale
    for (const char* name : {"tone.wav", "tone.ogg", "tone.opus", "tone.flac", "tone.mp3"}) {
        for (const int volume : {100, 50}) {
            sdl_.reset();
            ASSERT_EQ(player_.play(kFixtures + name, volume), PlayResult::Playing) << name;
            ASSERT_TRUE(played_out()) << name;
            const Heard got = heard(sdl_.samples());
            const double expected = tone_db + (volume == 50 ? 20 * std::log10(64.0 / 128) : 0);
            EXPECT_NEAR(got.rms_db, expected, 0.5) << name << " at " << volume;
            EXPECT_NEAR(got.seconds, 0.6, 0.06) << name << " at " << volume;
        }
    }
    // A WAV in its own format, the rest at 48 kHz in stereo.
    EXPECT_EQ(sdl_.samples().channels, 2);
}

TEST_F(SoundPlayerTest, WhatCannotPlaySaysWhyAndOpensNothing) {
    write_file(file("noise.wav"), "not a sound");
    write_file(file("named.mp3"), std::string(4000, 'x'));
    EXPECT_EQ(player_.play(file("noise.wav")), PlayResult::Unplayable);
    EXPECT_EQ(player_.play(file("named.mp3")), PlayResult::Unplayable);
    EXPECT_EQ(player_.play(file("missing.wav")), PlayResult::Unplayable);
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(sdl_.when("open"), -1);

    // A file that begins as its kind does and then breaks off: the device that opened for it
    // closes again.
    write_file(file("cut.ogg"), read_file(kFixtures + "tone.ogg").substr(0, 200));
    EXPECT_EQ(player_.play(file("cut.ogg")), PlayResult::Unplayable);
    EXPECT_TRUE(played_out());

    sdl_.reset(StandInSdl::Device::CannotOpen);
    EXPECT_EQ(player_.play(file("short.wav")), PlayResult::NoDevice);
    EXPECT_FALSE(player_.playing());
    SoundPlayer no_sdl(SoundPlayerSetup{"", "libno-such-sdl.so.0"});
    EXPECT_EQ(no_sdl.play(file("short.wav")), PlayResult::NoDevice);
    SoundPlayer no_mixer(SoundPlayerSetup{"", STAND_IN_SDL_PATH, "libno-such-mixer.so.0"});
    EXPECT_EQ(no_mixer.play(file("short.wav")), PlayResult::NoDevice);
}

// The sound server is told each stream is an event's, from the program it names.
TEST_F(SoundPlayerTest, EveryStreamIsAnEventsOfTheProgram) {
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    EXPECT_EQ(sdl_.role(), "event");
    EXPECT_EQ(sdl_.application(), "テストの音");
    player_.stop();
    sdl_.reset();
    ASSERT_EQ(player_.tick(file("short.wav"), 30), PlayResult::Playing);
    EXPECT_EQ(sdl_.role(), "event");
}

// Ticks keep one device open between them, in the tick's format, and closes it a while after the
// last; a tick that comes while a sound plays mixes with it on the sound's device, in its format.
TEST_F(SoundPlayerTest, TicksKeepTheDeviceOpenAndMixWithWhatPlays) {
    write_file(file("tick.wav"), level_wav(50ms, 500));
    ASSERT_EQ(player_.tick(file("tick.wav"), 100), PlayResult::Playing);
    ASSERT_TRUE(wait_until([&] { return count_of(sdl_.samples().values, 500) == 400; }));
    ASSERT_EQ(player_.tick(file("tick.wav"), 50), PlayResult::Playing);
    ASSERT_TRUE(wait_until([&] { return count_of(sdl_.samples().values, 250) == 400; }));
    const auto last_tick = sdl_.events().back().at_ms;
    ASSERT_TRUE(played_out());
    EXPECT_EQ(sdl_.count("open"), 1);
    EXPECT_GE(sdl_.when("close 1"), last_tick + 1500);

    sdl_.reset();
    ASSERT_EQ(player_.tick(file("tick.wav"), 100), PlayResult::Playing);
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    ASSERT_EQ(player_.tick(file("tick.wav"), 100), PlayResult::Playing);
    ASSERT_TRUE(played_out());
    const Samples got = sdl_.samples();
    EXPECT_EQ(sdl_.count("open"), 2);
    EXPECT_GT(count_of(got.values, 3500), 0) << "a tick and the sound together";
    EXPECT_EQ(count_of(got.values, 3000) + count_of(got.values, 3500), 8000 * 300 / 1000);

    sdl_.reset();
    write_file(file("other.wav"), level_wav(100ms, 3000, 16000));
    ASSERT_EQ(player_.play(file("other.wav")), PlayResult::Playing);
    EXPECT_EQ(player_.tick(file("tick.wav"), 100), PlayResult::Playing);
    ASSERT_TRUE(played_out());
    EXPECT_EQ(sdl_.count("open"), 1) << "the tick in the sound's format";
    EXPECT_GE(sdl_.when("open 1 16000 1"), 0);
    const auto near = [](std::int16_t level) {
        return [level](std::int16_t s) { return std::abs(s - level) < 30; };
    };
    const auto values = sdl_.samples().values;
    EXPECT_GT(std::count_if(values.begin(), values.end(), near(500)) +
                  std::count_if(values.begin(), values.end(), near(3500)),
              16000 * 40 / 1000);
}

// A device that asks for two seconds at once gets a tick two seconds or more after its instant:
// the device stays open until the tick is mixed, however long after the last one that is.
TEST_F(SoundPlayerTest, TheDeviceStaysOpenUntilTheLastTickIsMixed) {
    sdl_.reset(StandInSdl::Device::InBursts);
    write_file(file("tick.wav"), level_wav(50ms, 500));
    ASSERT_EQ(player_.tick(file("tick.wav"), 100), PlayResult::Playing);
    ASSERT_TRUE(played_out());
    EXPECT_EQ(count_of(sdl_.samples().values, 500), 400);
}

}  // namespace
