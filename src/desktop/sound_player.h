// Plays the end sounds and the settings' previews while the program goes on: SDL mixes on a
// thread of its own, and the device is closed on the main loop once the last sample has played.
// Waiting for a sound on the main thread would freeze the windows, the hot keys, the bus and the
// countdown's ticks for as long as it lasts.
#pragma once

#include <memory>
#include <string>

enum class PlayResult {
    Playing,     // the sound has begun; it plays to its end unless another replaces it
    NoDevice,    // no audio output could be opened
    Unplayable,  // the file is missing, not a regular file, beyond kFileSizeCap, unreadable or not
                 // a WAV SDL understands
};

class SoundPlayer {
public:
    // The SDL library to load when the first sound plays; tests give a stand-in.
    static constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

    explicit SoundPlayer(std::string sdl_library = kSdlLibrary);
    // Cuts a sound that still plays short.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the sound and returns at once. A sound still playing is cut short first. The
    // device stays open until the sound has played out, at most its length plus a margin, so a
    // stuck device never keeps it open for good; closing it needs the thread's main loop.
    PlayResult play(const std::string& path);

    // Cuts a sound that still plays short; nothing when none does.
    void stop();

    // Whether a sound is still playing, its device open.
    bool playing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
