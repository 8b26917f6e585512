// Plays the timer's sounds while the program goes on: the end sounds, the warning, the settings'
// previews and the tick of a clock, mixed by SDL_mixer on SDL's thread of its own; the device is
// closed on the main loop once nothing plays and no tick is due. Waiting for a sound on the main
// thread would freeze the windows, the hot keys, the bus and the countdown's ticks for as long as
// it lasts. Every stream is an event's (the sound server's media.role), as a notification's
// sound is: the server neither pauses nor lowers the user's music for it, and routes it as it
// routes those.
#pragma once

#include <memory>
#include <string>

enum class PlayResult {
    Playing,     // the sound has begun; it plays to its end unless another replaces it
    NoDevice,    // no audio output could be opened, or SDL or SDL_mixer is not there
    Unplayable,  // the file is missing, not a regular file, beyond kFileSizeCap, unreadable, or
                 // not a WAV, Ogg Vorbis or Opus, FLAC or MP3 sound the decoders can read
};

struct SoundPlayerSetup {
    // What the sound server calls the program.
    std::string application = "wbtimer";
    // The libraries to load when the first sound plays; tests give a stand-in SDL.
    std::string sdl_library = "libSDL2-2.0.so.0";
    std::string mixer_library = "libSDL2_mixer-2.0.so.0";
};

class SoundPlayer {
public:
    // 100 plays a file's samples as they are; 0 plays silence.
    static constexpr int kFullVolume = 100;

    explicit SoundPlayer(SoundPlayerSetup setup = {});
    // Cuts whatever still plays short.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the sound at volume 0..100 on a device opened for it in its format, and returns at
    // once; whatever still plays is cut short first. The device stays open until the sound has
    // played out, at most its length plus a margin, so a stuck device never keeps it open for
    // good; closing it needs the thread's main loop.
    PlayResult play(const std::string& path, int volume = kFullVolume);

    // One tick of a clock (a short WAV, loaded once while the device is open) at volume 0..100,
    // mixed with whatever plays. The device stays open a little longer than a second for the
    // next.
    PlayResult tick(const std::string& path, int volume);

    // Cuts whatever still plays short and closes the device; nothing when none plays.
    void stop();

    // Whether the device is open: a sound plays or a tick is due.
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
