// The sound tests' stand-in SDL (stand_in_sdl.cpp) as a test sees it: what happened and when,
// the samples its device was given, what the hints said of the stream; and WAV files of known
// samples to give the player.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace stand_in {

struct Event {
    long at_ms;
    std::string what;
};

struct Samples {
    std::vector<std::int16_t> values;
    int rate = 0;
    int channels = 0;
};

class StandInSdl {
public:
    enum class Device { Plays = 0, Stalls = 1, CannotOpen = 2, InBursts = 3 };

    StandInSdl() : handle_(dlopen(STAND_IN_SDL_PATH, RTLD_NOW | RTLD_GLOBAL)) {
        load(reset_, "stand_in_sdl_reset");
        load(log_, "stand_in_sdl_log");
        load(samples_, "stand_in_sdl_samples");
        load(stream_, "stand_in_sdl_stream");
    }
    ~StandInSdl() { dlclose(handle_); }
    StandInSdl(const StandInSdl&) = delete;
    StandInSdl& operator=(const StandInSdl&) = delete;

    void reset(Device device = Device::Plays) const { reset_(static_cast<int>(device)); }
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
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events()) n += e.what.rfind(what, 0) == 0 ? 1 : 0;
        return n;
    }
    // What the device was given since it was last opened.
    Samples samples() const {
        Samples got;
        got.values.resize(static_cast<std::size_t>(samples_(nullptr, 0, &got.rate, &got.channels)));
        samples_(got.values.data(), static_cast<long>(got.values.size()), &got.rate, &got.channels);
        return got;
    }
    std::string role() const { return stream_(0); }
    std::string application() const { return stream_(1); }

private:
    template <typename F>
    void load(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(handle_, name));
    }

    void* handle_;
    void (*reset_)(int) = nullptr;
    const char* (*log_)() = nullptr;
    long (*samples_)(std::int16_t*, long, int*, int*) = nullptr;
    const char* (*stream_)(int) = nullptr;
};

// A 16-bit PCM WAV of these samples (interleaved when stereo).
inline std::string wav_of(const std::vector<std::int16_t>& samples, int rate, int channels = 1) {
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(36 + data, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    wav += "data";
    put(data, 4);
    for (const std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return wav;
}

// This long at 8 kHz, every sample the same.
inline std::string level_wav(std::chrono::milliseconds length, std::int16_t level,
                             int rate = 8000) {
    return wav_of(
        std::vector<std::int16_t>(static_cast<std::size_t>(rate * length.count() / 1000), level),
        rate);
}

inline long count_of(const std::vector<std::int16_t>& values, std::int16_t value) {
    return static_cast<long>(std::count(values.begin(), values.end(), value));
}

}  // namespace stand_in
