// The tick's samples, mixed into the device's stream at the frame its instant falls on. The mixer
// begins a sound only with the next buffer it fills, which may be a third of a second away, and
// the device asks for its buffers in bursts: ticks a second apart would sound up to a buffer's
// length early or late. Here each tick goes where its instant falls on the stream's own clock,
// counted from its first buffer, just beyond the most the device has ever asked ahead, so that
// ticks a second apart sound a second apart, a little after their instants.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

class TickTrack {
public:
    using Clock = std::chrono::steady_clock;

    // The device's rate and channels; the tick's samples in its format (16 bits, interleaved).
    TickTrack(int rate, int channels, std::vector<std::int16_t> samples);

    // One tick at instant at, at volume 0..128 (128: its samples as they are). The main thread's.
    void tick(int volume, Clock::time_point at = Clock::now());

    // What falls into this buffer of the stream, mixed at instant now, added to what the mixer put
    // there (the sum held at full scale). SDL's thread, as the mixer's last step.
    void mix(std::int16_t* stream, int samples, Clock::time_point now = Clock::now());
    // Whether a tick is still to be mixed.
    bool waiting();

    // mix as the mixer calls it: data is the track.
    static void mix_into(void* data, std::uint8_t* stream, int bytes);

private:
    struct Tick {
        long long frame;  // where it begins on the stream
        int volume;
    };
    // The frame of the stream's clock at that instant, as if the device asked for each frame
    // when it played it.
    long long frame_at(Clock::time_point at) const;
    // Where a tick at that instant goes: beyond what the device may have asked for by then, one
    // buffer more for what it asks late; never before next, which it has.
    void place(Clock::time_point at, int volume, long long next);

    const int rate_;
    const int channels_;
    const std::vector<std::int16_t> samples_;
    std::mutex mutex_;
    // The buffer mixed last: its first frame and its length.
    long long first_frame_ = 0;
    long long frames_ = 0;
    // The stream's clock: when its first buffer was mixed, and how far ahead of that instant the
    // mixer has been at most (the device and the server ask ahead as their buffers empty, in
    // bursts, the most at first as they fill); nothing before the first buffer.
    Clock::time_point started_at_;
    long long most_ahead_ = 0;
    bool started_ = false;
    // The device has filled its own buffers and asks for each as it plays one.
    bool settled_ = false;
    int filling_ = 0;  // the buffers asked for at once so far
    static constexpr int kMostToFill = 8;
    Clock::time_point mixed_at_;
    // Ticks asked for before the device had filled its buffers, placed once it has: so that the
    // first of them is as far after its instant as the rest.
    struct Waiting {
        Clock::time_point at;
        int volume;
    };
    std::vector<Waiting> waiting_;
    std::vector<Tick> ticks_;
};
