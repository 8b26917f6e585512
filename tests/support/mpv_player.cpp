/*
 * Starts mpv on a looped tone, attached to the bus it is given, and questions it by two
 * independent routes. The constructor makes a temporary folder for the tone, the IPC socket and
 * the log, starts the process, waits for its bus name and then until both routes agree that it
 * plays; a step that fails leaves its reason in problem_. The pause property is read and set
 * through ask_socket, while playback_status goes over D-Bus, so a test can hold one against the
 * other. No connection is kept between questions: each opens its own.
 */
#include "mpv_player.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "glib_ptr.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

// Lowest byte first, as WAV stores numbers: 8000 (0x1f40) in four bytes becomes 40 1f 00 00.
void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One request and its answer over mpv's IPC socket: the answer is the line with the request's
// id, past the events mpv sends unasked.
std::optional<std::string> ask_socket(const std::string& path, const std::string& command) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // Five seconds for each read, not for the whole exchange. When they pass in silence the read
    // fails, the loop ends and the caller gets nothing instead of hanging.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    std::optional<std::string> answer;
    const std::string request = "{\"command\":" + command + ",\"request_id\":7}\n";
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        std::string read;
        char buffer[4096];
        while (!answer) {
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got <= 0) break;
            read.append(buffer, static_cast<std::size_t>(got));
            // One read may bring several lines or stop inside one: whole lines are taken off the
            // front, and an unfinished one stays in read until the next bytes complete it.
            for (std::size_t end; (end = read.find('\n')) != std::string::npos;) {
                const std::string line = read.substr(0, end);
                read.erase(0, end + 1);
                if (line.find("\"request_id\":7") != std::string::npos) answer = line;
            }
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace

std::string tone_wav(int seconds) {
    constexpr std::uint32_t kRate = 8000;
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(seconds);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample. Two seconds are 16000 samples, so
    // 32036 here and 32000 in the data chunk.
    put_le(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put_le(wav, 16, 4);
    put_le(wav, 1, 2);  // PCM
    put_le(wav, 1, 2);  // mono
    put_le(wav, kRate, 4);
    put_le(wav, kRate * 2, 4);
    put_le(wav, 2, 2);
    put_le(wav, 16, 2);
    wav += "data";
    put_le(wav, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // At 440 Hz a whole number of seconds holds a whole number of cycles (880 in two seconds),
        // so the looped file joins end to start without a jump in the wave.
        const double at = 2 * M_PI * 440 * i / kRate;
        put_le(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(at))), 2);
    }
    return wav;
}

MpvPlayer::MpvPlayer(const PrivateBus& bus) : bus_(bus) {
    char pattern[] = "/tmp/wbtimer-mpv-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        problem_ = "no folder for mpv";
        return;
    }
    folder_ = pattern;
    socket_ = folder_ + "/ipc";
    write_file(folder_ + "/tone.wav", tone_wav(2));
    // No configuration of the machine's or the user's: the plugin named, nothing else loaded.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"mpv", "--no-config", std::string("--script=") + kPlugin,
                                 "--ao=null", "--vo=null", "--no-video", "--loop-file=inf",
                                 "--no-terminal", "--input-ipc-server=" + socket_,
                                 folder_ + "/tone.wav"},
        ChildProcess::Options{
            {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, folder_, folder_ + "/log", -1});
    if (!bus.wait_for_name(kBusName)) {
        problem_ = "mpv took no name on the bus: " + read_file(folder_ + "/log");
        return;
    }
    // Owning the name does not yet mean playing. An unanswered paused() is an empty optional,
    // which does not equal false, so silence on the socket keeps the wait going.
    if (!wait_until([this] { return playback_status() == "Playing" && paused() == false; })) {
        problem_ = "mpv does not play: " + playback_status();
    }
}

MpvPlayer::~MpvPlayer() {
    // The process goes before the folder, which holds its socket, its log and the tone it plays.
    process_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::optional<std::string> MpvPlayer::ask(const std::string& command) const {
    return ask_socket(socket_, command);
}

std::optional<bool> MpvPlayer::paused() const {
    const auto answer = ask("[\"get_property\",\"pause\"]");
    if (!answer) return std::nullopt;
    // The answer is searched as text, not parsed, so this relies on mpv writing no space after the
    // colon. An error answer carries neither value and ends as nothing.
    if (answer->find("\"data\":true") != std::string::npos) return true;
    if (answer->find("\"data\":false") != std::string::npos) return false;
    return std::nullopt;
}

bool MpvPlayer::set_paused(bool paused) const {
    const auto answer =
        ask(std::string("[\"set_property\",\"pause\",") + (paused ? "true" : "false") + "]");
    return answer && answer->find("\"error\":\"success\"") != std::string::npos;
}

std::string MpvPlayer::playback_status() const {
    const glib::Object<GDBusConnection> connection(bus_.connect());
    if (!connection) return "";
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection.get(), kBusName, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties",
        "Get", g_variant_new("(ss)", "org.mpris.MediaPlayer2.Player", "PlaybackStatus"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    if (!reply) return "";
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    // Unpacking "v" hands out a new reference, apart from the one reply holds; owned keeps it
    // until the string has been copied into the result.
    const glib::Variant owned(value);
    return g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr)
                                                              : "";
}
