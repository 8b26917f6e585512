#include "sound_player.h"

#include <SDL.h>

namespace {

// SDL's audio subsystem is brought up for one sound and taken down after it: an idle timer then
// keeps no audio thread or device open.
class AudioSubsystem {
public:
    AudioSubsystem() : ok_(init()) {}
    ~AudioSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    static bool init() {
        // The toolkit owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    bool ok_;
};

struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

class Device {
public:
    Device(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained)
        : id_(SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0)) {}
    ~Device() {
        if (id_ != 0) SDL_CloseAudioDevice(id_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    SDL_AudioDeviceID id() const { return id_; }

private:
    SDL_AudioDeviceID id_;
};

constexpr Uint32 kMarginMs = 2000;

}  // namespace

PlayResult play_wav_to_end(const std::string& path) {
    const AudioSubsystem audio;
    if (!audio.ok()) return PlayResult::NoDevice;

    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (SDL_LoadWAV(path.c_str(), &spec, &wav.data, &wav.length) == nullptr) {
        return PlayResult::Unplayable;
    }
    const int frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frame_bytes <= 0 || spec.freq <= 0) return PlayResult::Unplayable;

    // Asking for exactly the file's format makes SDL convert when the device differs.
    SDL_AudioSpec obtained{};
    const Device device(spec, obtained);
    if (device.id() == 0) return PlayResult::NoDevice;

    const Uint64 length_ms = Uint64{wav.length} / static_cast<Uint64>(frame_bytes) * 1000 /
                             static_cast<Uint64>(spec.freq);
    const Uint64 buffer_ms = obtained.freq > 0 ? Uint64{obtained.samples} * 1000 / obtained.freq : 0;
    const Uint64 start = SDL_GetTicks64();
    const Uint64 deadline = start + length_ms + buffer_ms + kMarginMs;

    if (SDL_QueueAudio(device.id(), wav.data, wav.length) != 0) return PlayResult::NoDevice;
    SDL_PauseAudioDevice(device.id(), 0);
    while (SDL_GetQueuedAudioSize(device.id()) > 0 && SDL_GetTicks64() < deadline) SDL_Delay(5);
    // The queue is empty once the last samples are handed to the device, whose own buffer
    // still has to play out.
    const Uint64 drained = SDL_GetTicks64() + buffer_ms;
    while (SDL_GetTicks64() < drained && SDL_GetTicks64() < deadline) SDL_Delay(5);
    return PlayResult::Played;
}
