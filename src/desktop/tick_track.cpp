/*
 * Adds a short sound to a 16-bit interleaved stream at exact frames. One thread asks through
 * tick() while mix() advances the stream buffer by buffer on another, and mutex_ guards the state
 * they share. Until mix() finds the device settled, requests wait as instants; after that place()
 * turns each into an absolute frame, and mix() adds whatever part overlaps the current buffer.
 */
#include "tick_track.h"

#include <algorithm>
#include <utility>

TickTrack::TickTrack(int rate, int channels, std::vector<std::int16_t> samples)
    : rate_(rate), channels_(channels), samples_(std::move(samples)) {}

void TickTrack::tick(int volume, Clock::time_point at) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (settled_) {
        // first_frame_ + frames_ is the first frame not yet handed out, so a late request cannot
        // begin inside a buffer already mixed.
        place(at, volume, first_frame_ + frames_);
    } else {
        waiting_.push_back({at, volume});
    }
}

void TickTrack::place(Clock::time_point at, int volume, long long next) {
    ticks_.push_back({std::max(next, frame_at(at) + most_ahead_ + frames_), volume});
}

void TickTrack::mix(std::int16_t* stream, int samples, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    first_frame_ += frames_;
    frames_ = samples / channels_;
    // The first call has no earlier buffer to measure from. Later, 1024 frames at 48000 Hz last
    // 21.3 ms, so a gap of about 10.7 ms settles the stream.
    if (!started_) {
        started_ = true;
        started_at_ = now;
    } else if (!settled_ && ((now - mixed_at_) * rate_ * 2 >= std::chrono::seconds(frames_) ||
                             ++filling_ >= kMostToFill)) {
        // Half a buffer's time or more since the one before: no longer filling its own. One that
        // never stops asking (a file written as fast as it can) settles all the same.
        settled_ = true;
    }
    mixed_at_ = now;
    // Must come before the placing below, which reads most_ahead_.
    most_ahead_ = std::max(most_ahead_, first_frame_ + frames_ - frame_at(now));
    if (settled_) {
        for (const Waiting& tick : waiting_) place(tick.at, tick.volume, first_frame_);
        waiting_.clear();
    }
    const long long tick_frames = static_cast<long long>(samples_.size()) / channels_;
    for (const Tick& tick : ticks_) {
        // The frames of the tick and of the buffer in common.
        const long long from = std::max(tick.frame, first_frame_);
        const long long to = std::min(tick.frame + tick_frames, first_frame_ + frames_);
        for (long long frame = from; frame < to; ++frame) {
            for (int c = 0; c < channels_; ++c) {
                std::int16_t& out = stream[(frame - first_frame_) * channels_ + c];
                // Worked out in int, so the sum cannot wrap before it is clamped; volume 64 halves
                // a sample.
                const int added =
                    samples_[(frame - tick.frame) * channels_ + c] * tick.volume / 128;
                out = static_cast<std::int16_t>(std::clamp(out + added, -32768, 32767));
            }
        }
    }
    // Those played whole are done.
    const long long end = first_frame_ + frames_;
    // A tick running past this buffer stays, and its absolute frame lets the next call continue
    // it.
    ticks_.erase(std::remove_if(ticks_.begin(), ticks_.end(),
                                [&](const Tick& t) { return t.frame + tick_frames <= end; }),
                 ticks_.end());
}

bool TickTrack::waiting() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !waiting_.empty() || !ticks_.empty();
}

long long TickTrack::frame_at(Clock::time_point at) const {
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(at - started_at_);
    return since.count() * rate_ / 1000000;
}

void TickTrack::mix_into(void* data, std::uint8_t* stream, int bytes) {
    static_cast<TickTrack*>(data)->mix(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(std::int16_t)));
}
