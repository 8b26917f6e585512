// What kind of sound a file holds, told from its first bytes rather than its name, and the format
// the audio device is opened in to play it. Only the kinds the timer offers are played: whatever
// else the sound library could decode (trackers, MIDI with its sound fonts) is no sound here.
#pragma once

#include <optional>
#include <string_view>

enum class SoundKind { Wav, OggVorbis, OggOpus, Flac, Mp3 };

// Nothing for anything else, a file too short to tell included.
std::optional<SoundKind> sound_kind(std::string_view bytes);

struct DeviceFormat {
    int rate = 48000;  // frames a second
    int channels = 2;
    bool operator==(const DeviceFormat& other) const {
        return rate == other.rate && channels == other.channels;
    }
    bool operator!=(const DeviceFormat& other) const { return !(*this == other); }
};

// A WAV of one or two channels at a usual rate plays in its own format, so that its samples reach
// the device as they are (the sound server converts them, as it did before there was a mixer);
// everything else at 48 kHz in stereo, the rate sound servers mix at.
DeviceFormat device_format_for(SoundKind kind, std::string_view bytes);
