// A sound server of the test's own: Debian's PulseAudio, started as an unprivileged user (it
// refuses to run as root) with nothing but a null sink, into which every stream plays, and its
// native protocol on a socket of its own that any client may use. What the sink plays is
// recorded from its monitor with parec and measured with sox, as a user's ear would hear it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "child_process.h"
#include "scoped_env.h"

class SoundServer {
public:
    // What the sink plays at; streams in other formats are converted by the server.
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Starts the server, names it in PULSE_SERVER for this process and what it starts, and waits
    // until it answers.
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool ok() const { return ok_; }
    // The streams that play now with their properties, as pactl lists them.
    std::string streams() const;

    // What the sink plays from now until stop, as raw 16-bit samples at kRate in kChannels.
    class Recording {
    public:
        Recording(const SoundServer& server, std::string path);
        ~Recording() { stop(); }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
        void stop();
        const std::string& path() const { return path_; }

    private:
        std::string path_;
        std::unique_ptr<ChildProcess> parec_;
    };

private:
    std::string folder_;
    std::string address_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ScopedEnv> named_;
    bool ok_ = false;
};

// Levels as sox's stats measure them, in decibels of full scale, with silence at either end left
// out, and the length of the rest.
struct SoundLevels {
    double peak_db = 0;
    double rms_db = 0;
    double seconds = 0;
};
// A sound file sox reads by its name, or raw samples as a Recording keeps them.
std::optional<SoundLevels> levels_of_file(const std::string& path);
std::optional<SoundLevels> levels_of_recording(const std::string& path);
