// Plays a WAV file to its true end, on the calling thread.
#pragma once

#include <string>

enum class PlayResult {
    Played,
    NoDevice,    // no audio output could be opened
    Unplayable,  // the file is missing, not a regular file, beyond kFileSizeCap, unreadable or not
                 // a WAV SDL understands
};

// Returns once the last sample has left the device, or at the latest when the sound's length
// plus a margin has passed, so that a stuck or missing device never hangs the caller.
PlayResult play_wav_to_end(const std::string& path);
