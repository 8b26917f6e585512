#include "sound_player.h"

#include <SDL.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "file_reader.h"
#include "loaded_library.h"

namespace {

using Clock = std::chrono::steady_clock;

// The SDL functions the player uses.
class Sdl {
public:
    explicit Sdl(const std::string& library) : library_(library.c_str()) {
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
    LoadedLibrary library_;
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

// ALSA, which SDL may play through, prints its own complaints on the program's standard error: a
// dozen lines at every end on a machine without a sound card. The player's result says what
// matters; the program says it once.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    // Kept mapped after this goes (RTLD_NODELETE), so that SDL's own load finds the handler set.
    const LoadedLibrary alsa("libasound.so.2");
    int (*set_handler)(decltype(&ignore_alsa_error)) = nullptr;
    if (alsa.load(set_handler, "snd_lib_error_set_handler")) set_handler(ignore_alsa_error);
}

// However long the device takes beyond the sound's own length, it is closed after this.
constexpr std::chrono::milliseconds kMargin{2000};
// How often the device is asked whether it has played everything, once it should have.
constexpr std::chrono::milliseconds kPoll{20};

}  // namespace

struct SoundPlayer::Impl {
    std::string sdl_library;
    std::optional<Sdl> sdl;  // loaded with the first sound and kept

    // The sound that plays; all empty when none does.
    std::unique_ptr<AudioSubsystem> audio;
    std::unique_ptr<Device> device;
    std::chrono::milliseconds buffer{0};  // what the device holds beyond SDL's queue
    Clock::time_point deadline;
    bool draining = false;  // the queue is empty; the device's own buffer plays out
    guint check = 0;        // the main loop's next look at the device

    ~Impl() { stop(); }

    // Closes the device (a sound still in it stops) and lets SDL's audio thread go.
    void stop() {
        if (check != 0) g_source_remove(check);
        check = 0;
        draining = false;
        device.reset();
        audio.reset();
    }

    void look_again_in(std::chrono::milliseconds delay) {
        check = g_timeout_add(
            static_cast<guint>(std::max<std::chrono::milliseconds::rep>(delay.count(), 1)),
            &Impl::look, this);
    }

    // The queue empties as the last samples are handed to the device, whose own buffer still
    // has to play out before the device may close.
    static gboolean look(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        self->check = 0;  // this source ends with the return below
        const auto now = Clock::now();
        if (self->draining || now >= self->deadline) {
            self->stop();
        } else if (self->sdl->GetQueuedAudioSize(self->device->id()) > 0) {
            self->look_again_in(kPoll);
        } else {
            self->draining = true;
            self->look_again_in(std::min(
                self->buffer,
                std::chrono::duration_cast<std::chrono::milliseconds>(self->deadline - now)));
        }
        return G_SOURCE_REMOVE;
    }

    PlayResult play(const std::string& path) {
        stop();
        // Read before anything else: a FIFO or a device in the sound's place must not hold the
        // caller, and a file that cannot be played needs no audio device to say so.
        FileBytes file = read_regular_file(path, kFileSizeCap);
        if (file.status != ReadStatus::Read) return PlayResult::Unplayable;

        if (!sdl) {
            quiet_alsa();
            sdl.emplace(sdl_library);
        }
        if (!sdl->ok()) return PlayResult::NoDevice;
        auto subsystem = std::make_unique<AudioSubsystem>(*sdl);
        if (!subsystem->ok()) return PlayResult::NoDevice;

        const Wav wav(*sdl, file.bytes);
        std::string().swap(file.bytes);  // SDL holds its own copy of the samples
        if (!wav.ok()) return PlayResult::Unplayable;
        const int frame_bytes = SDL_AUDIO_BITSIZE(wav.spec.format) / 8 * wav.spec.channels;
        if (frame_bytes <= 0 || wav.spec.freq <= 0) return PlayResult::Unplayable;

        // Asking for exactly the file's format makes SDL convert when the device differs.
        SDL_AudioSpec obtained{};
        auto opened = std::make_unique<Device>(*sdl, wav.spec, obtained);
        if (opened->id() == 0) return PlayResult::NoDevice;
        // SDL copies the samples into its queue: the file's data can go.
        if (sdl->QueueAudio(opened->id(), wav.data, wav.length) != 0) return PlayResult::NoDevice;

        using std::chrono::milliseconds;
        const milliseconds length(Uint64{wav.length} / static_cast<Uint64>(frame_bytes) * 1000 /
                                  static_cast<Uint64>(wav.spec.freq));
        buffer =
            milliseconds(obtained.freq > 0 ? Uint64{obtained.samples} * 1000 / obtained.freq : 0);
        deadline = Clock::now() + length + buffer + kMargin;
        audio = std::move(subsystem);
        device = std::move(opened);
        sdl->PauseAudioDevice(device->id(), 0);
        look_again_in(length);
        return PlayResult::Playing;
    }
};

SoundPlayer::SoundPlayer(std::string sdl_library) : impl_(std::make_unique<Impl>()) {
    impl_->sdl_library = std::move(sdl_library);
}

SoundPlayer::~SoundPlayer() = default;

PlayResult SoundPlayer::play(const std::string& path) { return impl_->play(path); }

void SoundPlayer::stop() { impl_->stop(); }

bool SoundPlayer::playing() const { return impl_->device != nullptr; }
