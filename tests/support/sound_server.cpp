/*
 * Runs a PulseAudio server of the test's own, whose only output is a null sink, and measures what
 * was played there. The constructor starts the server and points PULSE_SERVER at it, so clients
 * started afterwards play into the sink. A Recording copies the sink's monitor to a raw file until
 * stopped. The level functions then have sox trim the silence and report peak, RMS and length.
 */
#include "sound_server.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "command.h"
#include "wait_until.h"

namespace {

constexpr const char* kUnprivileged = "65534";  // nobody
constexpr const char* kSink = "heard";

// The input goes into the command as it stands, so callers supply the quoting and any format
// options. The result is empty if sox fails or a figure is missing.
std::optional<SoundLevels> levels(const std::string& input) {
    // Below -60 dB at either end is silence: the device's own quiet before and after the sound.
    std::string said;
    // The silence effect trims only the beginning, so the sound is reversed to trim its end and
    // reversed back. The stats go to stderr, hence the redirection.
    if (run("sox " + input +
                " -n silence 1 0.002 -60d reverse silence 1 0.002 -60d reverse stats 2>&1",
            &said) != 0)
        return std::nullopt;
    const auto number = [&said](const char* name) -> std::optional<double> {
        std::smatch found;
        // Takes the first number after the label, which for several channels is the overall
        // column. A level of "-inf" doesn't match and counts as missing.
        if (!std::regex_search(said, found, std::regex(std::string(name) + " +(-?[0-9.]+)")))
            return std::nullopt;
        return std::strtod(found[1].str().c_str(), nullptr);
    };
    const auto peak = number("Pk lev dB");
    const auto rms = number("RMS lev dB");
    const auto seconds = number("Length s");
    if (!peak || !rms || !seconds) return std::nullopt;
    return SoundLevels{*peak, *rms, *seconds};
}

}  // namespace

SoundServer::SoundServer() {
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name into it.
    char pattern[] = "/tmp/wbtimer-sound-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    namespace fs = std::filesystem;
    // The server's runtime folder and home are its user's; the socket in it is open to all.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* own : {"/run", "/home"}) {
        fs::create_directory(folder_ + own);
        // The server runs under this id and must write in both folders. Changing the owner, like
        // the change of user below, takes root.
        run(std::string("chown ") + kUnprivileged + ":" + kUnprivileged + " '" + folder_ + own +
            "'");
    }
    const std::string socket = folder_ + "/run/native";
    address_ = "unix:" + socket;
    // "env -i" keeps the caller's environment out, and "-n" skips the default startup script, so
    // just the two modules named here are loaded. The server stays up without clients, and takes
    // anonymous ones because the test runs as another user.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "setpriv", std::string("--reuid=") + kUnprivileged,
            std::string("--regid=") + kUnprivileged, "--clear-groups", "env", "-i",
            "PATH=/usr/bin:/bin", "HOME=" + folder_ + "/home",
            "XDG_RUNTIME_DIR=" + folder_ + "/run", "pulseaudio", "-n", "--daemonize=no",
            "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no", "--high-priority=no",
            "--disable-shm=yes",
            std::string("--load=module-null-sink sink_name=") + kSink + " rate=" +
                std::to_string(kRate) + " channels=" + std::to_string(kChannels) + " format=s16le",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
        ChildProcess::Options{{}, "", folder_ + "/server.log", -1});
    // Must come before the wait: pactl finds the server through this variable.
    named_ = std::make_unique<ScopedEnv>("PULSE_SERVER", address_.c_str());
    ok_ = wait_until([] { return run("pactl info >/dev/null 2>&1") == 0; },
                     std::chrono::seconds(10), std::chrono::milliseconds(50));
}

SoundServer::~SoundServer() {
    // The server goes before its folder, which holds its socket, home and log.
    server_.reset();
    named_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Sink inputs are playback streams; a Recording is a source output and doesn't appear here.
std::string SoundServer::streams() const {
    std::string listed;
    run("pactl list sink-inputs 2>/dev/null", &listed);
    return listed;
}

SoundServer::Recording::Recording(const SoundServer& server, std::string path)
    : path_(std::move(path)) {
    // With exec, parec takes the shell's place, so stopping the child stops parec itself and not
    // just a shell around it.
    parec_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "sh", "-c",
        std::string("exec parec --raw -d ") + kSink + ".monitor --format=s16le --rate=" +
            std::to_string(kRate) + " --channels=" + std::to_string(kChannels) + " --server='" +
            server.address_ + "' > '" + path_ + "'"});
    // Recording once the monitor has a reader.
    wait_until([] { return run("pactl list source-outputs short 2>/dev/null | grep -q .") == 0; },
               std::chrono::seconds(10), std::chrono::milliseconds(50));
}

void SoundServer::Recording::stop() {
    if (parec_) parec_->stop();
    // Makes a second stop() do nothing.
    parec_.reset();
}

std::optional<SoundLevels> levels_of_file(const std::string& path) {
    return levels("'" + path + "'");
}

std::optional<SoundLevels> levels_of_recording(const std::string& path) {
    // Raw data has no header, so the format is spelled out. It must match what parec was told:
    // signed 16-bit at the same rate and channel count.
    return levels("-t raw -r " + std::to_string(SoundServer::kRate) + " -e signed -b 16 -c " +
                  std::to_string(SoundServer::kChannels) + " '" + path + "'");
}
