#include "sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "file_reader.h"
#include "loaded_library.h"

namespace {

using Clock = std::chrono::steady_clock;

// The SDL functions the player uses.
class Sdl {
public:
    Sdl() {
        ok_ = library_.load(SetHint, "SDL_SetHint") &&
              library_.load(InitSubSystem, "SDL_InitSubSystem") &&
              library_.load(QuitSubSystem, "SDL_QuitSubSystem") &&
              library_.load(RWFromConstMem, "SDL_RWFromConstMem") &&
              library_.load(LoadWAV_RW, "SDL_LoadWAV_RW") &&
              library_.load(FreeWAV, "SDL_FreeWAV") &&
              library_.load(OpenAudioDevice, "SDL_OpenAudioDevice") &&
              library_.load(CloseAudioDevice, "SDL_CloseAudioDevice") &&
              library_.load(QueueAudio, "SDL_QueueAudio") &&
              library_.load(PauseAudioDevice, "SDL_PauseAudioDevice") &&
              library_.load(GetQueuedAudioSize, "SDL_GetQueuedAudioSize");
    }
    bool ok() const { return ok_; }

    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) QueueAudio = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;

private:
    // SDL and the sound libraries it pulls in (PulseAudio, ALSA, codecs) come with the first
    // sound, not at start-up: a timer that mostly sits idle starts faster and maps less.
    LoadedLibrary library_{"libSDL2-2.0.so.0"};
    bool ok_ = false;
};

// The audio subsystem is brought up for one sound and taken down after it: an idle timer keeps
// no audio thread or device open.
class AudioSubsystem {
public:
    explicit AudioSubsystem(const Sdl& sdl) : sdl_(sdl) {
        // The toolkit owns the process's signals.
        sdl_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok_ = sdl_.InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~AudioSubsystem() {
        if (ok_) sdl_.QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    const Sdl& sdl_;
    bool ok_ = false;
};

class Wav {
public:
    Wav(const Sdl& sdl, const std::string& bytes) : sdl_(sdl) {
        ok_ = sdl_.LoadWAV_RW(sdl_.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                              &spec, &data, &length) != nullptr;
    }
    ~Wav() {
        if (ok_) sdl_.FreeWAV(data);
    }
    Wav(const Wav&) = delete;
    Wav& operator=(const Wav&) = delete;
    bool ok() const { return ok_; }

    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;

private:
    const Sdl& sdl_;
    bool ok_ = false;
};

class Device {
public:
    Device(const Sdl& sdl, const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained)
        : sdl_(sdl), id_(sdl.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0)) {}
    ~Device() {
        if (id_ != 0) sdl_.CloseAudioDevice(id_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    SDL_AudioDeviceID id() const { return id_; }

private:
    const Sdl& sdl_;
    SDL_AudioDeviceID id_;
};

constexpr std::chrono::milliseconds kMargin{2000};
constexpr std::chrono::milliseconds kPoll{5};

}  // namespace

PlayResult play_wav_to_end(const std::string& path) {
    // Read before anything else: a FIFO or a device in the sound's place must not hold the
    // caller, and a file that cannot be played needs no audio device to say so.
    FileBytes file = read_regular_file(path, kFileSizeCap);
    if (file.status != ReadStatus::Read) return PlayResult::Unplayable;

    const Sdl sdl;
    if (!sdl.ok()) return PlayResult::NoDevice;
    const AudioSubsystem audio(sdl);
    if (!audio.ok()) return PlayResult::NoDevice;

    const Wav wav(sdl, file.bytes);
    std::string().swap(file.bytes);  // SDL holds its own copy of the samples
    if (!wav.ok()) return PlayResult::Unplayable;
    const int frame_bytes = SDL_AUDIO_BITSIZE(wav.spec.format) / 8 * wav.spec.channels;
    if (frame_bytes <= 0 || wav.spec.freq <= 0) return PlayResult::Unplayable;

    // Asking for exactly the file's format makes SDL convert when the device differs.
    SDL_AudioSpec obtained{};
    const Device device(sdl, wav.spec, obtained);
    if (device.id() == 0) return PlayResult::NoDevice;

    using std::chrono::milliseconds;
    const milliseconds length(Uint64{wav.length} / static_cast<Uint64>(frame_bytes) * 1000 /
                              static_cast<Uint64>(wav.spec.freq));
    const milliseconds buffer(obtained.freq > 0 ? Uint64{obtained.samples} * 1000 / obtained.freq
                                                : 0);
    // Whatever the device does, the program is never held longer than this.
    const auto deadline = Clock::now() + length + buffer + kMargin;

    if (sdl.QueueAudio(device.id(), wav.data, wav.length) != 0) return PlayResult::NoDevice;
    sdl.PauseAudioDevice(device.id(), 0);
    while (sdl.GetQueuedAudioSize(device.id()) > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    // The queue is empty once the last samples are handed to the device, whose own buffer
    // still has to play out.
    std::this_thread::sleep_until(std::min(Clock::now() + buffer, deadline));
    return PlayResult::Played;
}
