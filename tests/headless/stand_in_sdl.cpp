// A stand-in for SDL's audio device, loaded by the sound player in place of SDL: everything but the
// device is the real SDL (this library links it), so the real mixer decodes, converts and mixes,
// and what it finally hands the device is recorded here sample by sample. The device asks for its
// buffers at the rate of the format it was opened with, as a sound card does, and keeps a log of
// what was called and when, so that a test can check the samples' levels, the order of playback
// and the device's life without a sound card. It can also be a device that never asks for
// anything, one that asks in bursts far ahead, or one that cannot be opened. Built as a shared
// library of its own, loaded into the process's global scope so that the mixer's calls to the
// device reach it.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum Mode { kPlays = 0, kStalls = 1, kCannotOpen = 2, kInBursts = 3 };
// What a device that asks in bursts asks for at once, every so many buffers' time.
constexpr int kBurst = 8;

struct State {
    std::mutex mutex;
    std::string log;  // one line an event: "<milliseconds since the reset> <event>"
    Clock::time_point origin = Clock::now();
    int mode = kPlays;
    SDL_AudioDeviceID next_id = 1;
    // The open device: its format, its callback and the samples it was given.
    SDL_AudioDeviceID open_id = 0;
    SDL_AudioSpec spec{};
    bool paused = true;
    bool closing = false;
    std::vector<Sint16> samples;
    std::string role;  // the stream's role as the hints said at the opening
    std::string application;
    std::thread thread;
    std::condition_variable wake;
    // What the mixer locks around its changes; the device holds it while it asks for samples.
    std::recursive_mutex device_lock;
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

std::string hint(const char* name) {
    const char* value = SDL_GetHint(name);
    return value != nullptr ? value : "";
}

// The device's own thread: a buffer every buffer's length, as long as it is open.
void run_device(State& s) {
    std::unique_lock<std::mutex> lock(s.mutex);
    const SDL_AudioSpec spec = s.spec;
    const auto period = std::chrono::microseconds(std::int64_t{spec.samples} * 1000000 / spec.freq);
    std::vector<Uint8> buffer(spec.size);
    auto next = Clock::now() + period;
    int burst = 0;  // buffers still to ask for at once
    while (!s.closing) {
        if (burst > 0) {
            --burst;
        } else {
            s.wake.wait_until(lock, next, [&s] { return s.closing; });
            if (s.closing) break;
            // In bursts: a burst's time asleep, then as many buffers at once.
            next += s.mode == kInBursts ? period * kBurst : period;
            if (s.mode == kInBursts) burst = kBurst - 1;
        }
        if (s.mode == kStalls || s.paused) continue;
        lock.unlock();
        {
            const std::lock_guard<std::recursive_mutex> device(s.device_lock);
            spec.callback(spec.userdata, buffer.data(), static_cast<int>(buffer.size()));
        }
        lock.lock();
        const auto* given = reinterpret_cast<const Sint16*>(buffer.data());
        s.samples.insert(s.samples.end(), given, given + buffer.size() / sizeof(Sint16));
    }
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// --- for the test ---

const char* stand_in_sdl_log() {
    static std::string copy;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    copy = s.log;
    return copy.c_str();
}

// Forgets what happened; mode: 0 a device that plays, 1 one that never asks for samples, 2 none
// that opens, 3 one that asks for eight buffers at once every eight buffers' time, as one with a
// long buffer of its own (a sound server rendering far ahead) does.
void stand_in_sdl_reset(int mode) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
    s.origin = Clock::now();
    s.mode = mode;
    if (s.open_id == 0) s.next_id = 1;
    s.samples.clear();
    s.role.clear();
    s.application.clear();
}

// The samples the devices have been given since the reset, interleaved as their format; the
// rate and channels of the one opened last. Copied into samples, at most capacity of them; returns
// how many there are.
long stand_in_sdl_samples(Sint16* samples, long capacity, int* rate, int* channels) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const long count = static_cast<long>(s.samples.size());
    std::copy_n(s.samples.begin(), std::min(count, capacity), samples);
    *rate = s.spec.freq;
    *channels = s.spec.channels;
    return count;
}

// What the hints said of the stream when the device was last opened.
const char* stand_in_sdl_stream(int which) {
    static std::string copy;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    copy = which == 0 ? s.role : s.application;
    return copy.c_str();
}

// --- the real SDL, told ---

int SDL_InitSubSystem(Uint32 flags) {
    {
        State& s = state();
        const std::lock_guard<std::mutex> lock(s.mutex);
        record(s, "init");
    }
    return real<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem")(flags);
}

void SDL_QuitSubSystem(Uint32 flags) {
    {
        State& s = state();
        const std::lock_guard<std::mutex> lock(s.mutex);
        record(s, "quit");
    }
    real<decltype(&SDL_QuitSubSystem)>("SDL_QuitSubSystem")(flags);
}

// --- the device ---

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.mode == kCannotOpen || s.open_id != 0 || desired->format != AUDIO_S16SYS) {
        record(s, "refused");
        SDL_SetError("no device");
        return 0;
    }
    s.spec = *desired;
    s.spec.silence = 0;
    s.spec.size = static_cast<Uint32>(desired->samples) * desired->channels * sizeof(Sint16);
    if (obtained != nullptr) *obtained = s.spec;
    s.open_id = s.next_id++;
    s.paused = true;
    s.closing = false;
    s.role = hint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE);
    s.application = hint(SDL_HINT_AUDIO_DEVICE_APP_NAME);
    record(s, "open " + std::to_string(s.open_id) + " " + std::to_string(s.spec.freq) + " " +
                  std::to_string(s.spec.channels));
    s.thread = std::thread(run_device, std::ref(s));
    return s.open_id;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    State& s = state();
    std::thread ending;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (dev != s.open_id) return;
        s.closing = true;
        ending = std::move(s.thread);
    }
    s.wake.notify_all();
    ending.join();
    const std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "close " + std::to_string(dev) + " after " + std::to_string(s.samples.size()));
    s.open_id = 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (dev != s.open_id || (pause_on != 0) == s.paused) return;
    s.paused = pause_on != 0;
    if (!s.paused) record(s, "play " + std::to_string(dev));
}

void SDL_LockAudioDevice(SDL_AudioDeviceID) { state().device_lock.lock(); }
void SDL_UnlockAudioDevice(SDL_AudioDeviceID) { state().device_lock.unlock(); }

}  // extern "C"
