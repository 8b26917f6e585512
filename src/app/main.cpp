// Program entry: reads the command line, then either hands the command to the timer that runs in
// this folder or becomes that timer.
#include <malloc.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "control_client.h"
#include "control_interface.h"
#include "display_check.h"
#include "folder_lock.h"
#include "history_export.h"
#include "raise_window.h"
#include "session_bus.h"
#include "timer_app.h"
#include "ui_text.h"

namespace {

// How long a second start waits for the first to answer on the bus while it is starting up.
constexpr std::chrono::seconds kStartupWait{10};

// What the command line prints, in the user's language.
std::string say(const char* source) { return tr(source).utf8_string(); }

// Shows one message box and ends: for when neither the bus nor the X server could bring the
// running timer forward, so that a start is never refused silently.
class NoticeApp : public wxApp {
public:
    explicit NoticeApp(wxString text) : text_(std::move(text)) {}
    bool OnInit() override {
        wxMessageBox(text_, tr("なぎタイマー"), wxOK | wxICON_WARNING);
        return false;
    }

private:
    wxString text_;
};

int run_app(wxApp* app, char* program) {
    wxApp::SetInstance(app);
    // The toolkit sees no arguments: the command line is the timer's own.
    int argc = 1;
    char* argv[] = {program, nullptr};
    return wxEntry(argc, argv);
}

// --export: needs neither the timer nor a display, and changes nothing.
int print_export(ExportKind kind, const std::string& folder) {
    // Row by row as the history is read: a history of any length takes as little memory.
    const HistoryStatus written =
        write_history_export(folder, kind, std::chrono::system_clock::now(), std::cout);
    if (!written.ok()) {
        const HistoryError& error = written.error();
        if (error.kind == HistoryError::Kind::Missing) {
            std::cerr << say(N_("wbtimer: 履歴がありません / no history: ")) << error.path << " ("
                      << error.detail << ")\n";
        } else {
            std::cerr << say(N_("wbtimer: 履歴を読めません / cannot read the history "))
                      << error.path << ": " << error.detail << "\n";
        }
        return kExitFailure;
    }
    std::cout << std::flush;
    if (!std::cout) {
        std::cerr << say(N_("wbtimer: 出力を書き込めません / cannot write the output\n"));
        return kExitFailure;
    }
    return kExitOk;
}

// Why the timer did not do what it was asked, as one line.
const char* refusal_text(Command command, std::optional<BreakAnswer> refusal) {
    if (command != Command::Postpone && command != Command::Skip)
        return N_(
            "wbtimer: 延長できる期間がありません / nothing to extend: no "
            "countdown runs, is paused or has just ended\n");
    switch (refusal.value_or(BreakAnswer::NoBreak)) {
        case BreakAnswer::ScreenOff:
            return N_("wbtimer: 休憩画面がオフです / the break screen is off\n");
        case BreakAnswer::NotAtThisLevel:
            return N_(
                "wbtimer: 休憩画面のモードがそれを許していません / the break screen's mode does "
                "not allow it\n");
        case BreakAnswer::NoPostponesLeft:
            return N_(
                "wbtimer: 続けて延ばせる回数を使い切りました / no postpones are left in a row\n");
        case BreakAnswer::NoBreak:
        case BreakAnswer::Done:
            break;
    }
    return N_(
        "wbtimer: 延ばすかスキップできる休憩がありません / no break runs or is offered after "
        "work\n");
}

int print_reply(const std::string& reply) {
    if (!reply.empty()) std::cout << reply << "\n";
    return kExitOk;
}

// Another process may run the timer of this folder: it holds the folder, or the folder cannot be
// locked at all. The command goes to that timer over the session bus, a show with what the
// desktop gave this start to take the focus with; without a bus, on an X display, a plain start
// or --show raises its window through the X server (a Wayland compositor lets no client raise
// another's window). Nothing when no timer runs there after all.
std::optional<int> hand_over(const ParsedCommand& parsed, const std::string& folder,
                             const SessionBusAddress& bus, FolderLock& lock, char* program) {
    const bool held_elsewhere = lock.state() == FolderLock::State::HeldElsewhere;
    ControlClient client(folder, bus);
    // A timer that holds the folder may be starting up: wait for it, unless it ends meanwhile.
    const bool reached =
        client.connected() &&
        (held_elsewhere ? client.wait_for_timer(kStartupWait, [&] { return !lock.try_take(); })
                        : client.timer_present());
    if (lock.state() == FolderLock::State::Held) return std::nullopt;
    if (reached) {
        if (const auto reply = client.send(parsed, Activation::of_environment()))
            return print_reply(*reply);
        if (client.refused()) {
            std::cerr << say(refusal_text(parsed.command, client.break_refusal()));
            return kExitFailure;
        }
    } else if (!held_elsewhere) {
        return std::nullopt;
    }

    const bool only_show = parsed.command == Command::Run || parsed.command == Command::Show;
    const DisplayProbe display = only_show ? probe_display() : DisplayProbe{};
    if (display.kind == DisplayKind::X11) {
        const auto holder = lock.holder();
        if (holder && raise_main_window_of(*holder)) return kExitOk;
    }
    const std::string why = client.error();
    std::cerr << say(N_(
                     "wbtimer: このフォルダーで動いているタイマーに届きません / cannot reach the "
                     "timer running in "))
              << folder << (why.empty() ? "" : " (" + why + ")") << "\n";
    if (display.kind) {
        run_app(new NoticeApp(wxString::Format(
                    tr("このフォルダー（%s）ではすでにタイマーが動いていますが、そのウィンドウを"
                       "表示できませんでした。"),
                    wxString::FromUTF8(folder.c_str()))),
                program);
    }
    return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    // One heap for every thread: the toolkit's font threads and the bus's allocate little, and
    // each would otherwise keep an arena of its own resident for as long as the timer runs.
    mallopt(M_ARENA_MAX, 1);
    follow_the_desktops_messages();
    // Before anything is said: the language of config.ini here, read without changing it, or else
    // the desktop's.
    IniFile settings;
    settings.load(kConfigPath);
    use_language(interface_language(settings));
    const ParsedCommand parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.command == Command::Invalid) {
        // One line on what was wrong, and where the whole usage is: a mistyped option must not
        // bury its error under the usage.
        std::cerr << "wbtimer: " << error_line(parsed, interface_texts()) << "\n"
                  << say(kSeeHelp) << "\n";
        return kExitUsage;
    }
    if (parsed.command == Command::Help) {
        std::cout << say(usage_text().c_str());
        return kExitOk;
    }
    if (parsed.command == Command::Version) {
        std::cout << version_text() << "\n";
        return kExitOk;
    }
    if (parsed.command == Command::Export)
        return print_export(parsed.export_kind, control::current_folder());

    const SessionBusAddress bus = find_session_bus();
    pin_session_bus(bus);
    const std::string folder = control::current_folder();
    auto lock = std::make_unique<FolderLock>(".");
    if (lock->state() != FolderLock::State::Held) {
        if (const auto status = hand_over(parsed, folder, bus, *lock, argv[0])) return *status;
    }
    if (parsed.command == Command::Toggle || parsed.command == Command::Status ||
        parsed.command == Command::Extend || parsed.command == Command::Quit ||
        parsed.command == Command::PauseFor || parsed.command == Command::PauseUntil ||
        parsed.command == Command::Postpone || parsed.command == Command::Skip) {
        std::cerr << say(N_(
                         "wbtimer: このフォルダーで動いているタイマーはありません / no timer runs "
                         "in "))
                  << folder << "\n";
        return kExitFailure;
    }
    if (const DisplayProbe display = probe_display(); !display.kind) {
        // The English beside the Japanese, as every line here has it; the English catalogue's
        // line is that English alone.
        std::cerr << say(N_("wbtimer: 画面を開けません / "))
                  << "cannot open the display: " << display.problem << "\n";
        return kExitFailure;
    }
    return run_app(new TimerApp(std::move(lock), parsed), argv[0]);
}
