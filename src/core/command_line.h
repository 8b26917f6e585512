// What the program is asked to do by its arguments. Parsing only: no bus, no windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset.h"
#include "translatable.h"

enum class Command {
    Run,       // no arguments: start the timer, or show the copy that runs in this folder
    Start,     // --start N: what preset button N does
    Next,      // --next: start the period that comes next in the cycle
    Toggle,    // --toggle: what the pause button does
    Extend,    // --extend [N]: N more minutes for the period that runs, is paused or just ended
    Show,      // --show: show and raise the main window, creating it if it was closed
    Status,    // --status: print "STATE MM:SS", then "next PERIOD"
    Stats,     // --stats: open the statistics window
    Export,    // --export runs|days|tasks: the history as CSV on standard output, no timer needed
    Help,      // --help: print the usage
    Invalid,   // anything else: what was wrong and where to look, on standard error, exit 2
    Task,      // --task TEXT: the task of the current and next work runs; an empty text clears it
    Version,   // --version: print the program's name and version
    Quit,      // --quit: end the timer that runs in this folder
    Postpone,  // --postpone: the break screen's postpone
    Skip,      // --skip: the break screen's skip
    // --pause-for MINUTES: pause for a while; it all goes on by itself after
    PauseFor,
    // --pause-until HH:MM: the same, until the clock next shows that time
    PauseUntil,
};

// What --export writes: every run, the totals of every day, or the work of every task.
enum class ExportKind { Runs, Days, Tasks };

struct ParsedCommand {
    Command command = Command::Run;
    Preset preset = Preset::Work;  // with Start
    long minutes = 0;              // with Extend: 1..60, or 0 for the settings' extend_minutes
    // With PauseFor, minutes holds its minutes (1..kMostPauseMinutes); with PauseUntil, this is
    // the time of day, in minutes after midnight.
    int time_of_day = 0;
    ExportKind export_kind = ExportKind::Runs;
    std::string task;  // with Task: as normalize_task keeps it, empty for none
    // With Invalid: what was wrong, a source text (Japanese and English side by side), and the
    // argument it was about as shown_argument shows it, when there is one.
    std::string error;
    std::optional<std::string> argument;
};

ParsedCommand parse_command_line(const std::vector<std::string>& arguments);

// The error of an Invalid command as one line, without its line feed: the text in the user's
// language, then the argument in quotes.
std::string error_line(const ParsedCommand& parsed, const Translator& texts = source_texts());

// An argument as an error message may show it on a terminal: at most 40 characters (then "…"),
// with control characters and bytes that are not UTF-8 written as \xNN.
std::string shown_argument(std::string_view argument);

// The usage text, ending in a line feed: the source text (Japanese and English side by side),
// which the program translates as it prints it.
std::string usage_text();
// What follows an error line: where the usage is, as a source text.
inline constexpr const char* kSeeHelp =
    N_("使い方は wbtimer --help で表示します / wbtimer --help prints the usage");

// "wbtimer 1.0.0".
std::string version_text();

// The longest pause for a while the command line and the bus take: a day.
inline constexpr long kMostPauseMinutes = 24 * 60;

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
// Nothing runs in this folder or it cannot be reached, or there is no display to run one on; for
// --export, no history to read.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
