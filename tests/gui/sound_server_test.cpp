// The end sound through a real sound server: PulseAudio of the test's own with a null sink, whose
// monitor is recorded and measured. The sound reaches it whole, at the volume asked, as an event's
// stream named for the program. (What the mixer does to each sample is told headless, on a
// stand-in device.)
#include "sound_server.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui_test_support.h"
#include "scoped_env.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;

// The recording's levels against the file's own, at a volume: printed for the record.
struct Measured {
    SoundLevels file;
    SoundLevels heard;
};

class SoundServerTest : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    // One end of work with its sound, recorded from the start of the period to the sound's end;
    // streams: what the server listed while it played.
    Measured end_of_work(TestTimer& timer, const WorkDir& dir, int volume, std::string& streams) {
        timer.settings().set("sound", "volume", std::to_string(volume));
        const std::string path = dir.file("heard-" + std::to_string(volume) + ".raw");
        SoundServer::Recording recording(server_, path);
        timer.session().start(Preset::Work, StartedBy::Button);
        timer.send_ticks(1);
        EXPECT_TRUE(timer.timer().sounds().playing());
        wait_until(
            [&] { return (streams = server_.streams()).find("media.role") != std::string::npos; },
            5s, 50ms);
        EXPECT_TRUE(wait_until([&] { return !timer.timer().sounds().playing(); }, 20s));
        recording.stop();
        const auto file = levels_of_file(SOURCE_DIR "/sound/sound3.wav");
        const auto heard = levels_of_recording(path);
        EXPECT_TRUE(file && heard) << "sox measured nothing";
        return {file.value_or(SoundLevels{}), heard.value_or(SoundLevels{})};
    }

    SoundServer server_;
    // The test's server is PulseAudio's, whatever else this machine runs (a PipeWire that SDL
    // would take first).
    ScopedEnv driver_{"SDL_AUDIODRIVER", "pulseaudio"};
};

TEST_F(SoundServerTest, TheEndSoundReachesItAtTheVolumeAskedAsAnEvent) {
    ASSERT_TRUE(server_.ok())
        << "PulseAudio did not start (tools/install-deps --tests installs it)";
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/sound", "3"}}));
    TestTimer timer;
    timer.timer().load_settings();
    for (const int volume : {100, 50}) {
        std::string streams;
        const Measured m = end_of_work(timer, dir, volume, streams);
        const double expected = 20 * std::log10(volume / 100.0);
        std::printf(
            "volume %d: the file's peak %.2f dB, RMS %.2f dB over %.2f s; heard peak "
            "%.2f dB, RMS %.2f dB over %.2f s\n",
            volume, m.file.peak_db, m.file.rms_db, m.file.seconds, m.heard.peak_db, m.heard.rms_db,
            m.heard.seconds);
        EXPECT_NEAR(m.heard.peak_db - m.file.peak_db, expected, 0.5) << volume;
        EXPECT_NEAR(m.heard.rms_db - m.file.rms_db, expected, 0.5) << volume;
        EXPECT_NEAR(m.heard.seconds, m.file.seconds, 0.15) << "whole, once: " << volume;
        EXPECT_NE(streams.find("media.role = \"event\""), std::string::npos) << streams;
        EXPECT_NE(streams.find("application.name = \"なぎタイマー\""), std::string::npos)
            << streams;
    }
}

}  // namespace
