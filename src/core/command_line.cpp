#include "command_line.h"

#include <cstdio>

namespace {

// An argument shown back in an error is cut to this many characters: it may be anything a script
// passed, a whole file's worth included.
constexpr std::size_t kShownCharacters = 40;

// The length of the UTF-8 sequence at the start of text, or 0 when it is not a valid one.
std::size_t sequence_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool is_control(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x20 || lead == 0x7F) return true;
    // U+0080..U+009F: C1 controls, which some terminals obey as escape sequences.
    return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

ParsedCommand invalid(std::string error) {
    ParsedCommand parsed;
    parsed.command = Command::Invalid;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedCommand parse_command_line(const std::vector<std::string>& arguments) {
    ParsedCommand parsed;
    bool have_command = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        ParsedCommand next;
        if (argument == "--toggle") {
            next.command = Command::Toggle;
        } else if (argument == "--show") {
            next.command = Command::Show;
        } else if (argument == "--status") {
            next.command = Command::Status;
        } else if (argument == "--help" || argument == "-h") {
            next.command = Command::Help;
        } else if (argument == "--start" || argument.rfind("--start=", 0) == 0) {
            std::string preset;
            if (argument == "--start") {
                if (i + 1 == arguments.size()) return invalid("--start needs a preset: 1, 2 or 3");
                preset = arguments[++i];
            } else {
                preset = argument.substr(8);
            }
            if (preset != "1" && preset != "2" && preset != "3")
                return invalid("--start takes 1, 2 or 3, not '" + shown_argument(preset) + "'");
            next.command = Command::Start;
            next.preset = preset[0] - '0';
        } else {
            return invalid("unknown argument '" + shown_argument(argument) + "'");
        }
        if (have_command) return invalid("give one command at a time");
        have_command = true;
        parsed = next;
    }
    return parsed;
}

std::string shown_argument(std::string_view argument) {
    std::string shown;
    std::size_t characters = 0;
    char escaped[8];
    while (!argument.empty()) {
        if (characters == kShownCharacters) return shown + "…";
        const std::size_t length = sequence_length(argument);
        if (length == 0 || is_control(argument.substr(0, length))) {
            // A byte that is not text, or a control character a terminal might act on.
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned char>(argument[0]));
            shown += escaped;
            argument.remove_prefix(1);
        } else {
            shown.append(argument.substr(0, length));
            argument.remove_prefix(length);
        }
        ++characters;
    }
    return shown;
}

std::string usage_text() {
    return "使い方 / Usage: wbtimer [--start 1|2|3 | --toggle | --show | --status | --help]\n"
           "  (なし / none)   "
           "タイマーを起動します。このフォルダーで動いていればそのウィンドウを表示します\n"
           "                  start the timer, or show the one running in this folder\n"
           "  --start N       プリセット N（1、2、3）のタイマーを開始します / start preset N\n"
           "  --toggle        一時停止・再開します / pause or resume\n"
           "  --show          ウィンドウを表示します / show the window\n"
           "  --status        状態と残り時間を表示します / print STATE MM:SS\n"
           "                  (STATE: idle, running, paused, finished)\n"
           "  --help          この説明を表示します / print this help\n"
           "The timer of the current folder is controlled. --toggle and --status exit with 1 when\n"
           "none runs there; --start and --show start it.\n";
}
