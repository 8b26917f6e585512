// The tick goes where its instant falls on the stream's clock, beyond what the device has asked
// for, wherever in a buffer it was asked for and however the device asks: ticks a second apart
// are a second of frames apart. Buffers are mixed at instants of the test's own, so nothing here
// waits.
#include "tick_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = TickTrack::Clock;

// 1000 frames a second, mono: a frame a millisecond. The tick: three frames.
constexpr int kRate = 1000;
const std::vector<std::int16_t> kTick{1000, -2000, 3000};

// The stream as mixed in buffers of 100 frames, as the device asks for them: one every 100 ms
// from t0, or, as a device with a buffer of its own asks, each up to lead ms before its time
// (cycling through the leads, never before the buffer asked for before it). The ticks are asked
// for at their instants (milliseconds after t0), each before the first buffer mixed after it.
struct Asked {
    long at_ms;
    int volume;
};

std::vector<std::int16_t> stream_of(std::vector<Asked> ticks, long length_ms,
                                    std::int16_t under = 0, std::vector<long> leads = {0}) {
    TickTrack track(kRate, 1, kTick);
    const Clock::time_point t0 = Clock::now();
    std::vector<std::int16_t> stream;
    std::size_t asked = 0;
    long at = 0;
    for (long buffer = 0; buffer * 100 < length_ms; ++buffer) {
        at = std::max(at, buffer * 100 - leads[static_cast<std::size_t>(buffer) % leads.size()]);
        for (; asked < ticks.size() && ticks[asked].at_ms < at; ++asked)
            track.tick(ticks[asked].volume, t0 + std::chrono::milliseconds(ticks[asked].at_ms));
        std::vector<std::int16_t> buffer_samples(100, under);
        track.mix(buffer_samples.data(), 100, t0 + std::chrono::milliseconds(at));
        stream.insert(stream.end(), buffer_samples.begin(), buffer_samples.end());
    }
    return stream;
}

// Where each tick begins in the stream.
std::vector<long> starts(const std::vector<std::int16_t>& stream, std::int16_t first) {
    std::vector<long> found;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] == first) found.push_back(static_cast<long>(i));
    }
    return found;
}

TEST(TickTrack, TicksASecondApartAreASecondOfFramesApart) {
    // Asked for early, in the middle and late in a buffer's time: each the same way after its
    // instant, beyond the buffer the device has and the next.
    const auto stream = stream_of({{150, 128}, {1150, 128}, {2199, 128}, {3101, 128}}, 4000);
    EXPECT_EQ(starts(stream, 1000), (std::vector<long>{350, 1350, 2399, 3301}));
    EXPECT_EQ(stream[351], -2000);
    EXPECT_EQ(stream[352], 3000);
    EXPECT_EQ(stream[353], 0) << "the tick is three frames long";
}

// A device that asks for its buffers unevenly, each up to 300 ms early: the ticks are still a
// second apart, beyond the most it has asked ahead.
TEST(TickTrack, ADeviceThatAsksAheadUnevenlyKeepsThemASecondApart) {
    const auto stream = stream_of({{450, 128}, {1450, 128}, {2450, 128}, {3050, 128}}, 4400, 0,
                                  {300, 0, 150, 250, 300, 50});
    EXPECT_EQ(starts(stream, 1000), (std::vector<long>{950, 1950, 2950, 3550}));
}

TEST(TickTrack, ATickAcrossTwoBuffersIsWhole) {
    const auto stream = stream_of({{198, 128}}, 500);
    EXPECT_EQ(starts(stream, 1000), std::vector<long>{398});
    EXPECT_EQ(stream[399], -2000);
    EXPECT_EQ(stream[400], 3000) << "the rest in the next buffer";
}

// Asked for as the device opens, before it has filled its buffers (the first tick of work, or
// one heard in the settings window): as far after its instant as the ticks after it.
TEST(TickTrack, BeforeTheDeviceHasFilledItsBuffersAsFarAfterItsInstant) {
    TickTrack track(kRate, 1, kTick);
    const Clock::time_point t0 = Clock::now();
    track.tick(128, t0);
    std::vector<std::int16_t> stream;
    // The device fills its own buffer of three at once, then asks for each as it plays one.
    for (long buffer = 0; buffer < 20; ++buffer) {
        if (buffer == 11) track.tick(128, t0 + 1000ms);
        std::vector<std::int16_t> samples(100, 0);
        track.mix(samples.data(), 100,
                  t0 + std::chrono::milliseconds(std::max(0L, (buffer - 3) * 100)));
        stream.insert(stream.end(), samples.begin(), samples.end());
    }
    const auto found = starts(stream, 1000);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1] - found[0], 1000);
}

// A device that never stops asking (a file written as fast as it can be) settles all the same:
// the tick is mixed.
TEST(TickTrack, ADeviceThatNeverStopsAskingGetsItsTick) {
    TickTrack track(kRate, 1, kTick);
    const Clock::time_point t0 = Clock::now();
    track.tick(128, t0);
    long found = -1;
    for (long buffer = 0; buffer < 20 && found < 0; ++buffer) {
        std::vector<std::int16_t> samples(100, 0);
        track.mix(samples.data(), 100, t0);
        const auto at = std::find(samples.begin(), samples.end(), 1000);
        if (at != samples.end()) found = buffer;
    }
    EXPECT_GE(found, 0);
    EXPECT_FALSE(track.waiting());
}

// A device late to ask for its next buffer: the tick goes where its instant falls, never into a
// buffer it was given already.
TEST(TickTrack, NeverIntoWhatTheDeviceHas) {
    TickTrack track(kRate, 1, kTick);
    const Clock::time_point t0 = Clock::now();
    std::vector<std::int16_t> buffer(100, 0);
    track.mix(buffer.data(), 100, t0);
    // Asked for before the buffer's own instant (a clock read before it): the next buffer.
    track.tick(128, t0 - 500ms);
    std::fill(buffer.begin(), buffer.end(), 0);
    track.mix(buffer.data(), 100, t0 + 100ms);
    EXPECT_EQ(buffer[0], 1000);
}

// Each sample scaled as the mixer scales (128 steps, towards zero), the sum held at full scale.
TEST(TickTrack, TheVolumeScalesEachSampleAndTheSumIsHeld) {
    const auto half = stream_of({{50, 64}}, 400);
    EXPECT_EQ(starts(half, 500), std::vector<long>{250});
    EXPECT_EQ(half[251], -1000);
    EXPECT_EQ(half[252], 1500);
    const auto loud = stream_of({{50, 128}}, 400, 31000);
    EXPECT_EQ(loud[250], 32000);
    EXPECT_EQ(loud[251], 29000);
    EXPECT_EQ(loud[252], 32767) << "held at full scale";
    EXPECT_EQ(stream_of({{50, 0}}, 400), std::vector<std::int16_t>(400, 0));
}

// In stereo each frame's two samples: the tick's own left and right.
TEST(TickTrack, StereoFramesTakeBothChannels) {
    TickTrack track(kRate, 2, {100, 200, 300, 400});
    const Clock::time_point t0 = Clock::now();
    std::vector<std::int16_t> stream;
    for (long buffer = 0; buffer < 4; ++buffer) {
        if (buffer == 2) track.tick(128, t0 + 150ms);
        std::vector<std::int16_t> samples(200, 0);
        track.mix(samples.data(), 200, t0 + std::chrono::milliseconds(buffer * 100));
        stream.insert(stream.end(), samples.begin(), samples.end());
    }
    // Frame 350: a buffer past the 150th, and one more.
    EXPECT_EQ(std::vector<std::int16_t>(stream.begin() + 700, stream.begin() + 706),
              (std::vector<std::int16_t>{100, 200, 300, 400, 0, 0}));
}

}  // namespace
