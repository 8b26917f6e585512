#include "sound_player.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "file_reader.h"
#include "loaded_library.h"
#include "mixer_api.h"
#include "scoped_env.h"
#include "sound_format.h"
#include "tick_track.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Frames the device asks for at a time: about a tenth of a second at the built-in sounds' rate
// for a sound; for ticks, which keep the device open while work runs, a third of a second or so
// at any rate: SDL's thread, the sound server's client and the server itself wake for every
// buffer. TickTrack keeps the ticks a second apart however long the buffers are.
constexpr int kFramesForASound = 2048;
int frames_for_ticks(int rate) {
    int frames = 512;
    while (frames * 2 <= rate * 2 / 5) frames *= 2;
    return frames;
}
// However long the device takes beyond the sound's own length, it is closed after this.
constexpr milliseconds kMargin{2000};
// A sound whose length its decoder cannot tell is given this long.
constexpr milliseconds kUnknownLength{10 * 60 * 1000};
// How often the device is asked whether it has played everything, once it should have.
constexpr milliseconds kPoll{20};
// How long the device stays open after a tick for the next one, due a second later.
constexpr milliseconds kTickHold{1500};

int mixer_volume(int volume) {
    return (std::clamp(volume, 0, SoundPlayer::kFullVolume) * MIX_MAX_VOLUME +
            SoundPlayer::kFullVolume / 2) /
           SoundPlayer::kFullVolume;
}

// The audio subsystem is brought up with the device and taken down after it: an idle timer keeps
// no audio thread or device open.
class AudioSubsystem {
public:
    AudioSubsystem(const MixerApi& api, const std::string& application) : api_(api) {
        // The toolkit owns the process's signals.
        api_.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Read as SDL connects to the sound server, and as it opens a stream.
        api_.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, application.c_str());
        api_.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "event");
        ok_ = api_.InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~AudioSubsystem() {
        if (ok_) api_.QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    const MixerApi& api_;
    bool ok_ = false;
};

// The mixer on an open device, in one format; SDL converts for the sound server when it differs.
class OpenMixer {
public:
    // for_ticks: with the longer buffers of ticks.
    OpenMixer(const MixerApi& api, DeviceFormat format, bool for_ticks,
              const std::string& application)
        : api_(api),
          format_(format),
          frames_(for_ticks ? frames_for_ticks(format.rate) : kFramesForASound),
          for_ticks_(for_ticks) {
        // The stream's role: SDL gives PipeWire the hint; PulseAudio's client library takes it
        // from the environment as SDL connects and opens the stream. Set only for that moment,
        // so that no program the timer starts later inherits it.
        const ScopedEnv role("PULSE_PROP_media.role", "event");
        audio_.emplace(api, application);
        ok_ = audio_->ok() && api_.OpenAudioDevice(format.rate, AUDIO_S16SYS, format.channels,
                                                   frames_, nullptr, 0) == 0;
        // The music alone: the tick is mixed in after the mixer (TickTrack).
        if (ok_) api_.AllocateChannels(0);
    }
    ~OpenMixer() {
        if (ok_) api_.CloseAudio();
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;
    bool ok() const { return ok_; }
    DeviceFormat format() const { return format_; }
    bool for_ticks() const { return for_ticks_; }
    // What the device holds beyond what the mixer has handed it.
    milliseconds buffer() const { return milliseconds(frames_ * 1000 / format_.rate); }

private:
    const MixerApi& api_;
    DeviceFormat format_;
    int frames_;
    bool for_ticks_;
    std::optional<AudioSubsystem> audio_;
    bool ok_ = false;
};

// A sound decoded as it plays, from its file's bytes, which it keeps.
class Music {
public:
    Music(const MixerApi& api, std::string bytes, SoundKind kind)
        : api_(api), bytes_(std::move(bytes)) {
        static constexpr Mix_MusicType kTypes[] = {MUS_WAV, MUS_OGG, MUS_OPUS, MUS_FLAC, MUS_MP3};
        music_ =
            api_.LoadMUSType_RW(api_.RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())),
                                kTypes[static_cast<int>(kind)], 1);
    }
    // Stops it, if it still plays.
    ~Music() {
        if (music_ != nullptr) api_.FreeMusic(music_);
    }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    Mix_Music* get() const { return music_; }
    milliseconds length() const {
        const double seconds = api_.MusicDuration(music_);
        return seconds > 0 ? milliseconds(static_cast<long long>(seconds * 1000)) : kUnknownLength;
    }

private:
    const MixerApi& api_;
    std::string bytes_;
    Mix_Music* music_ = nullptr;
};

// A short WAV decoded whole into the open device's format: its samples, none when it cannot be.
std::vector<std::int16_t> samples_of(const MixerApi& api, const std::string& bytes) {
    Mix_Chunk* chunk =
        api.LoadWAV_RW(api.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) return {};
    const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> samples(first, first + chunk->alen / sizeof(std::int16_t));
    api.FreeChunk(chunk);
    return samples;
}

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

// A sound's file, read without waiting on anything but the disk, and what it holds.
struct SoundFile {
    std::string bytes;
    SoundKind kind = SoundKind::Wav;
};

std::optional<SoundFile> read_sound(const std::string& path) {
    // A FIFO or a device in the sound's place must not hold the caller.
    FileBytes file = read_regular_file(path, kFileSizeCap);
    if (file.status != ReadStatus::Read) return std::nullopt;
    const auto kind = sound_kind(file.bytes);
    if (!kind) return std::nullopt;
    return SoundFile{std::move(file.bytes), *kind};
}

}  // namespace

struct SoundPlayer::Impl {
    SoundPlayerSetup setup;
    std::optional<MixerApi> api;  // loaded with the first sound and kept

    // What plays; all empty when nothing does. The music and the ticks belong to the mixer.
    std::unique_ptr<OpenMixer> mixer;
    std::unique_ptr<Music> music;
    Clock::time_point music_deadline;
    std::unique_ptr<TickTrack> ticks;
    std::string tick_path;
    Clock::time_point ticks_until;  // the next tick may come until then
    bool draining = false;  // the mixer has handed out its last samples; the device plays them
    guint check = 0;        // the main loop's next look at the device

    ~Impl() { stop(); }

    void stop() {
        if (check != 0) g_source_remove(check);
        check = 0;
        close();
    }

    // Closes the device (what still plays in it stops) and lets SDL's audio thread go.
    void close() {
        draining = false;
        music.reset();
        if (ticks) {
            // Once this returns, the mixer's thread no longer mixes them.
            api->SetPostMix(nullptr, nullptr);
            ticks.reset();
        }
        mixer.reset();
    }

    bool load_api() {
        if (!api) {
            quiet_alsa();
            api.emplace(setup.sdl_library, setup.mixer_library);
        }
        return api->ok();
    }

    // A device of its own for a sound or for ticks, in its format: each begins as the first did.
    bool mixer_in(DeviceFormat format, bool for_ticks) {
        close();
        auto opened = std::make_unique<OpenMixer>(*api, format, for_ticks, setup.application);
        if (!opened->ok()) return false;
        mixer = std::move(opened);
        return true;
    }

    void look_in(milliseconds delay) {
        if (check != 0) g_source_remove(check);
        check = g_timeout_add(static_cast<guint>(std::max<milliseconds::rep>(delay.count(), 1)),
                              &Impl::look, this);
    }

    static gboolean look(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        self->check = 0;  // this source ends with the return below
        self->look_at_device();
        return G_SOURCE_REMOVE;
    }

    // The music ends as the mixer hands out its last samples, which the device's own buffer
    // still has to play before the device may close; a tick may be due.
    void look_at_device() {
        if (!mixer) return;
        const auto now = Clock::now();
        if (music && (api->PlayingMusic() == 0 || now >= music_deadline)) {
            music.reset();
            draining = true;
            look_in(mixer->buffer());
            return;
        }
        if (music) return look_in(kPoll);
        if (now < ticks_until) {
            return look_in(std::chrono::duration_cast<milliseconds>(ticks_until - now));
        }
        // The last tick is mixed in a buffer or two after its instant.
        if (ticks && ticks->waiting()) return look_in(mixer->buffer());
        if (!draining) {
            draining = true;
            return look_in(mixer->buffer());
        }
        close();
    }

    PlayResult play(const std::string& path, int volume) {
        music.reset();
        // Read before anything else: a file that cannot be played needs no device to say so.
        auto file = read_sound(path);
        if (!file) return unplayable();
        if (!load_api()) return no_device();
        if (!mixer_in(device_format_for(file->kind, file->bytes), false)) return no_device();
        auto loaded = std::make_unique<Music>(*api, std::move(file->bytes), file->kind);
        if (loaded->get() == nullptr) return unplayable();
        api->VolumeMusic(mixer_volume(volume));
        if (api->PlayMusic(loaded->get(), 0) != 0) return unplayable();
        const milliseconds length = loaded->length();
        music = std::move(loaded);
        music_deadline = Clock::now() + length + mixer->buffer() + kMargin;
        draining = false;
        look_in(length);
        return PlayResult::Playing;
    }

    PlayResult tick(const std::string& path, int volume) {
        // The sound that opened the device has played out: one opened for ticks costs less.
        if (mixer && !music && !mixer->for_ticks()) close();
        if (!mixer || !ticks || path != tick_path) {
            const auto file = read_sound(path);
            if (!file || file->kind != SoundKind::Wav) return unplayable();
            if (!load_api()) return no_device();
            // An open device plays it in the format it has: it mixes with the sound there.
            if (!mixer && !mixer_in(device_format_for(file->kind, file->bytes), true))
                return no_device();
            std::vector<std::int16_t> samples = samples_of(*api, file->bytes);
            if (samples.empty()) return unplayable();
            if (ticks) api->SetPostMix(nullptr, nullptr);
            const DeviceFormat format = mixer->format();
            ticks = std::make_unique<TickTrack>(format.rate, format.channels, std::move(samples));
            api->SetPostMix(&TickTrack::mix_into, ticks.get());
            tick_path = path;
        }
        ticks->tick(mixer_volume(volume));
        ticks_until = Clock::now() + kTickHold;
        draining = false;
        if (check == 0) look_in(kTickHold);
        return PlayResult::Playing;
    }

    // What could not play leaves the device to close if nothing else keeps it.
    PlayResult unplayable() {
        if (mixer && check == 0) look_in(milliseconds(0));
        return PlayResult::Unplayable;
    }
    PlayResult no_device() {
        stop();
        return PlayResult::NoDevice;
    }
};

SoundPlayer::SoundPlayer(SoundPlayerSetup setup) : impl_(std::make_unique<Impl>()) {
    impl_->setup = std::move(setup);
}

SoundPlayer::~SoundPlayer() = default;

PlayResult SoundPlayer::play(const std::string& path, int volume) {
    return impl_->play(path, volume);
}

PlayResult SoundPlayer::tick(const std::string& path, int volume) {
    return impl_->tick(path, volume);
}

void SoundPlayer::stop() { impl_->stop(); }

bool SoundPlayer::playing() const { return impl_->mixer != nullptr; }
