// Debian's mpv with the mpv-mpris plugin as the user's media player: on a private bus, playing a
// tone the test makes (looped) to a null audio output, and asked for its own state over its JSON
// IPC socket, apart from what it says over MPRIS.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "child_process.h"
#include "private_bus.h"

class MpvPlayer {
public:
    // The plugin as Debian's mpv-mpris installs it.
    static constexpr const char* kPlugin = "/usr/lib/mpv-mpris/mpris.so";
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.mpv";

    // Starts it on bus, and waits until it plays and says so over MPRIS.
    explicit MpvPlayer(const PrivateBus& bus);
    ~MpvPlayer();
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // mpv's own pause property; nothing when it does not answer.
    std::optional<bool> paused() const;
    // What a user at mpv does: pauses or plays it, through mpv itself.
    bool set_paused(bool paused) const;
    // What it says over MPRIS: Playing, Paused or Stopped; empty when it does not answer.
    std::string playback_status() const;

private:
    std::optional<std::string> ask(const std::string& command) const;

    const PrivateBus& bus_;
    std::string folder_;
    std::string socket_;
    std::unique_ptr<ChildProcess> process_;
    std::string problem_;
};

// A WAV file of a tone: 16-bit mono at 8 kHz, this many seconds.
std::string tone_wav(int seconds);
