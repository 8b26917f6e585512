// The sound player against a stand-in SDL: it returns at once, keeps the device open until the
// sound has played out (the queue empty, then the device's own buffer), closes it anyway when the
// device never drains, and lets a new sound replace one that plays.
#include "sound_player.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

struct Event {
    long at_ms;
    std::string what;
};

class StandInSdl {
public:
    StandInSdl() : handle_(dlopen(STAND_IN_SDL_PATH, RTLD_NOW | RTLD_LOCAL)) {
        reset_ = reinterpret_cast<void (*)(int)>(dlsym(handle_, "stand_in_sdl_reset"));
        log_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "stand_in_sdl_log"));
    }
    ~StandInSdl() { dlclose(handle_); }
    StandInSdl(const StandInSdl&) = delete;
    StandInSdl& operator=(const StandInSdl&) = delete;

    void reset(bool stalled = false) const { reset_(stalled ? 1 : 0); }
    std::vector<Event> events() const {
        std::vector<Event> list;
        std::istringstream lines(log_());
        Event e;
        while (lines >> e.at_ms && std::getline(lines >> std::ws, e.what)) list.push_back(e);
        return list;
    }
    // When the first event starting with this text happened; -1 when none did.
    long when(const std::string& what) const {
        for (const auto& e : events()) {
            if (e.what.rfind(what, 0) == 0) return e.at_ms;
        }
        return -1;
    }

private:
    void* handle_;
    void (*reset_)(int) = nullptr;
    const char* (*log_)() = nullptr;
};

// A silent WAV of this length: 8 kHz, 16 bits, mono.
std::string silent_wav(std::chrono::milliseconds length) {
    const auto data = static_cast<std::uint32_t>(16 * length.count());
    std::string wav = "RIFF";
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(36 + data, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(data, 4);
    wav.append(data, '\0');
    return wav;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        write_file(dir_.file("short.wav"), silent_wav(300ms));
        write_file(dir_.file("long.wav"), silent_wav(5000ms));
        sdl_.reset();
    }
    std::string file(const char* name) const { return dir_.file(name); }

    TestDir dir_;
    StandInSdl sdl_;
    SoundPlayer player_{STAND_IN_SDL_PATH};
};

TEST_F(SoundPlayerTest, ClosesTheDeviceOnlyOnceTheSoundHasPlayedOut) {
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    // Back at once: nothing has been closed, the queue is still full.
    EXPECT_TRUE(player_.playing());
    EXPECT_EQ(sdl_.when("close"), -1);
    ASSERT_TRUE(wait_until([&] { return !player_.playing(); }, 5s));

    const long played = sdl_.when("play");
    const long empty = sdl_.when("empty");
    const long closed = sdl_.when("close 1 queued 0");
    ASSERT_GE(played, 0);
    ASSERT_GE(empty, played + 300) << "the queue emptied before the sound's length";
    // The device's own tenth of a second plays out after the queue is empty.
    EXPECT_GE(closed, empty + 100);
    EXPECT_GE(sdl_.when("quit"), closed);
}

TEST_F(SoundPlayerTest, AStuckDeviceIsClosedAfterTheSoundsLengthAndAMargin) {
    sdl_.reset(true);
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    ASSERT_TRUE(wait_until([&] { return !player_.playing(); }, 10s));
    EXPECT_EQ(sdl_.when("empty"), -1);
    EXPECT_GE(sdl_.when("close 1"), sdl_.when("play") + 300 + 100 + 2000);
}

TEST_F(SoundPlayerTest, ANewSoundReplacesTheOneThatPlays) {
    ASSERT_EQ(player_.play(file("long.wav")), PlayResult::Playing);
    ASSERT_EQ(player_.play(file("short.wav")), PlayResult::Playing);
    const long first_closed = sdl_.when("close 1");
    ASSERT_GE(first_closed, 0);
    EXPECT_LE(first_closed, sdl_.when("open 2"));
    ASSERT_TRUE(wait_until([&] { return !player_.playing(); }, 5s));
    EXPECT_GE(sdl_.when("close 2 queued 0"), 0);
}

TEST_F(SoundPlayerTest, GoingAwayOrStoppingCutsTheSoundShort) {
    {
        SoundPlayer player(STAND_IN_SDL_PATH);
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

TEST_F(SoundPlayerTest, WhatCannotPlaySaysWhyAndOpensNothing) {
    write_file(file("noise.wav"), "not a sound");
    EXPECT_EQ(player_.play(file("noise.wav")), PlayResult::Unplayable);
    EXPECT_EQ(player_.play(file("missing.wav")), PlayResult::Unplayable);
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(sdl_.when("open"), -1);
    SoundPlayer no_sdl("libno-such-sdl.so.0");
    EXPECT_EQ(no_sdl.play(file("short.wav")), PlayResult::NoDevice);
}

}  // namespace
