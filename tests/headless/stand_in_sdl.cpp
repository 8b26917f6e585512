// A stand-in for SDL's audio, loaded by the sound player in place of the real library: it plays
// nothing, but drains its queue at the sound's own rate, keeps a device buffer's worth of delay,
// and records what was called and when, so a test can check the order of playback without a
// sound card. Built as a shared library of its own.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Memory {
    const Uint8* data;
    std::size_t size;
};

struct State {
    std::mutex mutex;
    std::string log;  // one line an event: "<milliseconds since the first event> <event>"
    Clock::time_point origin = Clock::now();
    bool stalled = false;  // the device never plays anything
    SDL_AudioDeviceID next_id = 1;
    SDL_AudioDeviceID open_id = 0;
    Uint32 queued = 0;
    Uint32 bytes_per_second = 1;
    bool playing = false;
    Clock::time_point started;
    bool told_empty = false;
};

State& state() {
    static State s;
    return s;
}

void record(State& s, const std::string& event) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.origin).count();
    s.log += std::to_string(ms) + " " + event + "\n";
}

Uint32 still_queued(State& s) {
    if (!s.playing || s.stalled) return s.queued;
    const double seconds = std::chrono::duration<double>(Clock::now() - s.started).count();
    const double played = seconds * s.bytes_per_second;
    return played >= s.queued ? 0 : s.queued - static_cast<Uint32>(played);
}

Uint16 u16(const Uint8* p) { return static_cast<Uint16>(p[0] | (p[1] << 8)); }
Uint32 u32(const Uint8* p) {
    return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) |
           (static_cast<Uint32>(p[2]) << 16) | (static_cast<Uint32>(p[3]) << 24);
}

}  // namespace

extern "C" {

// For the test: what happened, and a device that never plays.
const char* stand_in_sdl_log() {
    static std::string copy;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    copy = s.log;
    return copy.c_str();
}
void stand_in_sdl_reset(int stalled) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
    s.origin = Clock::now();
    s.stalled = stalled != 0;
    s.next_id = 1;
    s.open_id = 0;
}

SDL_bool SDL_SetHint(const char*, const char*) { return SDL_TRUE; }
int SDL_InitSubSystem(Uint32) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "init");
    return 0;
}
void SDL_QuitSubSystem(Uint32) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "quit");
}

SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    return reinterpret_cast<SDL_RWops*>(
        new Memory{static_cast<const Uint8*>(mem), static_cast<std::size_t>(size)});
}

// Only what the tests write: a 44-byte PCM header, then the samples.
SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** audio_buf,
                              Uint32* audio_len) {
    auto* memory = reinterpret_cast<Memory*>(src);
    SDL_AudioSpec* result = nullptr;
    if (memory->size >= 44 && std::memcmp(memory->data, "RIFF", 4) == 0) {
        *spec = SDL_AudioSpec{};
        spec->channels = static_cast<Uint8>(u16(memory->data + 22));
        spec->freq = static_cast<int>(u32(memory->data + 24));
        spec->format = u16(memory->data + 34) == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        spec->samples = 4096;
        *audio_len = static_cast<Uint32>(memory->size - 44);
        *audio_buf = static_cast<Uint8*>(std::malloc(*audio_len + 1));
        std::memcpy(*audio_buf, memory->data + 44, *audio_len);
        result = spec;
    }
    if (freesrc) delete memory;
    return result;
}
void SDL_FreeWAV(Uint8* audio_buf) { std::free(audio_buf); }

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    *obtained = *desired;
    // A buffer of a tenth of a second, which plays out after the queue has emptied.
    obtained->samples = static_cast<Uint16>(desired->freq / 10);
    s.open_id = s.next_id++;
    s.bytes_per_second = static_cast<Uint32>(desired->freq) * desired->channels *
                         (SDL_AUDIO_BITSIZE(desired->format) / 8);
    s.queued = 0;
    s.playing = false;
    s.told_empty = false;
    record(s, "open " + std::to_string(s.open_id));
    return s.open_id;
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "close " + std::to_string(dev) + " queued " + std::to_string(still_queued(s)));
    if (dev == s.open_id) s.open_id = 0;
}
int SDL_QueueAudio(SDL_AudioDeviceID dev, const void*, Uint32 len) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (dev != s.open_id) return -1;
    s.queued += len;
    record(s, "queue " + std::to_string(len));
    return 0;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (dev != s.open_id || pause_on != 0) return;
    s.playing = true;
    s.started = Clock::now();
    record(s, "play " + std::to_string(dev));
}
Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (dev != s.open_id) return 0;
    const Uint32 left = still_queued(s);
    if (left == 0 && !s.told_empty) {
        s.told_empty = true;
        record(s, "empty " + std::to_string(dev));
    }
    return left;
}

}  // extern "C"
