/*
 * Feeds argument lists to parse_command_line and compares the ParsedCommand that comes back with
 * what each table row expects. A refused line comes back as Command::Invalid with its reason in
 * error, and error_line turns that result into the line shown to the user, with the offending
 * argument shortened and escaped where there is one to show. The tables share no state: each row
 * is parsed afresh, and the checks on its result carry the row's arguments or the line shown, so
 * that a failure can be traced to its row. A new option needs rows for its accepted forms and for
 * its near misses.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row of the table below. The defaults let a row stop after preset, and they are expectations
// too: a row that names no export kind demands Runs.
struct Case {
    std::vector<std::string> arguments;
    Command command;
    // Compared only in rows that expect Start; the 0 in the others just fills the place.
    int preset;
    ExportKind export_kind = ExportKind::Runs;
    long minutes = 0;  // with Extend
};

// A value may follow as the next argument or after an equals sign, and a second command makes the
// whole line invalid, even where each half is right by itself. Words are matched by exact case.
// Numbers differ by option: "--start" takes the bare digits 1 to 3 and refuses "01", while
// "--extend" reads "01" as 1 and accepts 1 to 60.
TEST(CommandLine, ParsesEachCommandAndRefusesTheRest) {
    const Case cases[] = {
        {{}, Command::Run, 0},
        {{"--start", "1"}, Command::Start, 1},
        {{"--start", "3"}, Command::Start, 3},
        {{"--start=2"}, Command::Start, 2},
        {{"--next"}, Command::Next, 0},
        {{"--toggle"}, Command::Toggle, 0},
        {{"--show"}, Command::Show, 0},
        {{"--status"}, Command::Status, 0},
        {{"--stats"}, Command::Stats, 0},
        {{"--version"}, Command::Version, 0},
        {{"--quit"}, Command::Quit, 0},
        {{"--quit", "now"}, Command::Invalid, 0},
        {{"--postpone"}, Command::Postpone, 0},
        {{"--skip"}, Command::Skip, 0},
        {{"--skip", "now"}, Command::Invalid, 0},
        {{"--postpone=5"}, Command::Invalid, 0},
        {{"--postpone", "--skip"}, Command::Invalid, 0},
        {{"--version", "2"}, Command::Invalid, 0},
        {{"--version=1"}, Command::Invalid, 0},
        {{"--export", "runs"}, Command::Export, 0, ExportKind::Runs},
        {{"--export", "days"}, Command::Export, 0, ExportKind::Days},
        {{"--export=days"}, Command::Export, 0, ExportKind::Days},
        {{"--export", "tasks"}, Command::Export, 0, ExportKind::Tasks},
        {{"--export=tasks"}, Command::Export, 0, ExportKind::Tasks},
        {{"--export", "task"}, Command::Invalid, 0},
        {{"--help"}, Command::Help, 0},
        {{"-h"}, Command::Help, 0},
        {{"--start"}, Command::Invalid, 0},
        {{"--start", "0"}, Command::Invalid, 0},
        {{"--start", "4"}, Command::Invalid, 0},
        {{"--start", "01"}, Command::Invalid, 0},
        {{"--start", "１"}, Command::Invalid, 0},
        {{"--start="}, Command::Invalid, 0},
        {{"--toggle", "--status"}, Command::Invalid, 0},
        {{"--next", "2"}, Command::Invalid, 0},
        {{"--next", "--start", "1"}, Command::Invalid, 0},
        {{"--start", "1", "--start", "2"}, Command::Invalid, 0},
        {{"--Toggle"}, Command::Invalid, 0},
        {{"toggle"}, Command::Invalid, 0},
        {{""}, Command::Invalid, 0},
        {{"--export"}, Command::Invalid, 0},
        {{"--export", "weeks"}, Command::Invalid, 0},
        {{"--export", "RUNS"}, Command::Invalid, 0},
        {{"--export="}, Command::Invalid, 0},
        {{"--export", "runs", "--stats"}, Command::Invalid, 0},
        {{"--stats", "runs"}, Command::Invalid, 0},
        // N more minutes; none: the settings' own.
        {{"--extend"}, Command::Extend, 0},
        {{"--extend", "7"}, Command::Extend, 0, ExportKind::Runs, 7},
        {{"--extend=60"}, Command::Extend, 0, ExportKind::Runs, 60},
        {{"--extend", "01"}, Command::Extend, 0, ExportKind::Runs, 1},
        {{"--extend", "0"}, Command::Invalid, 0},
        {{"--extend", "61"}, Command::Invalid, 0},
        {{"--extend", "５"}, Command::Invalid, 0},
        {{"--extend", "5x"}, Command::Invalid, 0},
        {{"--extend", "999999999999999999999"}, Command::Invalid, 0},
        {{"--extend="}, Command::Invalid, 0},
        {{"--extend", "--toggle"}, Command::Invalid, 0},
        {{"--extend", "5", "--toggle"}, Command::Invalid, 0},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The quotes keep an empty argument visible: the row with one empty string prints '' while
        // the row without arguments prints nothing.
        for (const auto& a : c.arguments) shown += "'" + a + "' ";
        const ParsedCommand parsed = parse_command_line(c.arguments);
        EXPECT_EQ(parsed.command, c.command) << shown;
        // The preset has a meaning with Start only, so no other row says anything about what the
        // parser leaves in it.
        if (c.command == Command::Start) {
            EXPECT_EQ(preset_number(parsed.preset), c.preset) << shown;
        }
        // Checked for refused lines as well: "--export weeks" must leave the kind at Runs.
        EXPECT_EQ(parsed.export_kind, c.export_kind) << shown;
        // A bare "--extend" expects 0 here, a number that cannot be typed, since "--extend 0" is
        // refused. That is how the caller can tell "use the settings" from a given number of
        // minutes.
        if (c.command == Command::Extend) {
            EXPECT_EQ(parsed.minutes, c.minutes) << shown;
        }
        // Holds in both directions: a refused line must give a reason, and an accepted one must
        // not carry any.
        EXPECT_EQ(parsed.error.empty(), c.command != Command::Invalid) << shown;
    }
}

// The task as the timer keeps it: one line without control characters or white space at its
// ends, at most 50 characters; an empty one clears it. What cannot be kept is refused with a word,
// before any timer hears of it.
TEST(CommandLine, TakesTheTaskAsTheTimerKeepsIt) {
    // Two Japanese characters and 48 letters make 50 characters but 54 bytes in UTF-8, so a limit
    // counted in bytes would wrongly refuse this text.
    const std::string fifty = "資料" + std::string(48, 'x');
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> task;  // nothing: refused
        // Only the beginning of the expected line, its Japanese part; the English and the argument
        // that follow are left out.
        const char* error = "";
    } cases[] = {
        {{"--task", "資料作成"}, "資料作成"},
        {{"--task=資料作成"}, "資料作成"},
        {{"--task", "a, \"b\""}, "a, \"b\""},
        {{"--task", "=1+1"}, "=1+1"},
        {{"--task", "--start"}, "--start"},
        {{"--task", ""}, ""},
        {{"--task="}, ""},
        {{"--task", "  \u3000 "}, ""},
        {{"--task", " two\r\nlines\t\x1b[2J "}, "two lines  [2J"},
        {{"--task", fifty}, fifty},
        {{"--task", fifty + "x"}, std::nullopt, "--task の作業内容は50文字以内にしてください"},
        {{"--task", "\xff\xfe"}, std::nullopt, "--task の作業内容が UTF-8 の文字ではありません"},
        {{"--task"}, std::nullopt, "--task には作業内容を指定してください"},
        {{"--task", "a", "--start", "1"}, std::nullopt, "コマンドは一度に一つだけ"},
    };
    // Whatever follows "--task" is its text, even "--start". In the row with control characters,
    // the CR LF pair becomes one space, the tab and the escape become one each, and the ends are
    // trimmed, which leaves "two lines  [2J" with two spaces in the middle.
    for (const auto& c : cases) {
        const ParsedCommand parsed = parse_command_line(c.arguments);
        const std::string shown = c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0];
        // An empty string and no value are different expectations here: "--task=" is accepted and
        // clears the task, while "--task" with nothing after it is refused.
        if (c.task) {
            EXPECT_EQ(parsed.command, Command::Task) << shown;
            EXPECT_EQ(parsed.task, *c.task) << shown;
        } else {
            EXPECT_EQ(parsed.command, Command::Invalid) << shown;
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the line begins with the expected text.
            EXPECT_EQ(error_line(parsed).rfind(c.error, 0), 0u) << error_line(parsed);
        }
    }
    // The refused text shown back as any argument is: short and harmless.
    EXPECT_EQ(error_line(parse_command_line({"--task", "\x1b[2J" + std::string(60, 'z')})),
              "--task の作業内容は50文字以内にしてください / --task takes at most 50 characters: "
              "'\\x1B[2J" +
                  std::string(36, 'z') + "…'");
}

// Control characters and bytes that are not valid UTF-8 are written out as \x and two capital hex
// digits, byte by byte. In "\xff\xc3(" the C3 begins a sequence that the bracket does not
// continue, so C3 is escaped and the bracket stays as it is.
TEST(CommandLine, ShowsAWrongArgumentShortAndHarmless) {
    // The literal with C2 9B is split in two because a hex escape takes in every hex digit after
    // it; joined, the 31 would become part of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"--tögle", "--tögle"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"a\nb\tc\x7f", "a\\x0Ab\\x09c\\x7F"},
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},                    // C1 CSI, then text
        {"\xff\xc3(", "\\xFF\\xC3("},         // not UTF-8
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "…"},
        {std::string(131000, 'y'), std::string(40, 'y') + "…"},
    };
    // The ellipsis appears only when something was cut: 40 characters pass whole, 41 become 40 and
    // the ellipsis.
    for (const auto& [argument, shown] : cases) EXPECT_EQ(shown_argument(argument), shown);

    // The error in both languages of the source text, the argument as it is shown.
    const ParsedCommand unknown = parse_command_line({"\x1b[2J" + std::string(1000, 'z')});
    // The limit of 40 counts the characters of the argument, not those of its escaped form.
    // Escape, bracket, 2 and J are 4, so 36 of the letters still fit, although the text on the
    // screen is longer than 40.
    EXPECT_EQ(error_line(unknown),
              "不明な引数です / unknown argument: '\\x1B[2J" + std::string(36, 'z') + "…'");
    const ParsedCommand preset = parse_command_line({"--start", "\x1b[2J"});
    // It is the refused value that is shown, not the option before it, which the message already
    // names.
    EXPECT_EQ(error_line(preset),
              "--start に指定できるのは 1、2、3 です / --start takes 1, 2 or 3: '\\x1B[2J'");
    const ParsedCommand kind = parse_command_line({"--export", "\x1b[2J"});
    EXPECT_EQ(error_line(kind),
              "--export に指定できるのは runs、days、tasks です / --export takes runs, days or "
              "tasks: '\\x1B[2J'");
    // An empty value still gets its quotes, so the user can see that something empty was passed.
    EXPECT_EQ(error_line(parse_command_line({"--start", ""})),
              "--start に指定できるのは 1、2、3 です / --start takes 1, 2 or 3: ''");
    // Even the same command twice is refused. No single argument is to blame, so the line ends
    // without one.
    EXPECT_EQ(error_line(parse_command_line({"--help", "--help"})),
              "コマンドは一度に一つだけ指定してください / give one command at a time");
}

}  // namespace

namespace {

// A pause for a while: minutes from 1 to a day, or a time of the clock; what is wrong is refused
// with its own line before any timer hears of it.
TEST(CommandLine, TakesAPauseForAWhileInMinutesOrUntilAnHour) {
    // Only the field that belongs to the row's command is compared, so the zeros in the other
    // fields are fillers.
    const struct {
        std::vector<std::string> arguments;
        Command command;
        long minutes = 0;
        // Minutes since midnight: 7:05 is 7 * 60 + 5 = 425, and 23:59 is 1439, the highest value.
        // Full-width digits and colon are read as well, so "００：３０" gives 30.
        int time_of_day = 0;
        const char* error = "";
    } cases[] = {
        {{"--pause-for", "30"}, Command::PauseFor, 30},
        {{"--pause-for=1"}, Command::PauseFor, 1},
        {{"--pause-for", "1440"}, Command::PauseFor, 1440},
        {{"--pause-until", "09:00"}, Command::PauseUntil, 0, 540},
        {{"--pause-until=7:05"}, Command::PauseUntil, 0, 425},
        {{"--pause-until", "23:59"}, Command::PauseUntil, 0, 1439},
        {{"--pause-until", "００：３０"}, Command::PauseUntil, 0, 30},
        {{"--pause-for"},
         Command::Invalid,
         0,
         0,
         "--pause-for には分数を指定してください / --pause-for needs the minutes"},
        {{"--pause-for", "0"},
         Command::Invalid,
         0,
         0,
         "--pause-for に指定できるのは 1～1440 の分数です / --pause-for takes 1 to 1440 minutes"},
        {{"--pause-for", "1441"},
         Command::Invalid,
         0,
         0,
         "--pause-for に指定できるのは 1～1440 の分数です / --pause-for takes 1 to 1440 minutes"},
        {{"--pause-for", "99999999999999999999"},
         Command::Invalid,
         0,
         0,
         "--pause-for に指定できるのは 1～1440 の分数です / --pause-for takes 1 to 1440 minutes"},
        {{"--pause-for", "-5"},
         Command::Invalid,
         0,
         0,
         "--pause-for に指定できるのは 1～1440 の分数です / --pause-for takes 1 to 1440 minutes"},
        {{"--pause-until"},
         Command::Invalid,
         0,
         0,
         "--pause-until には 09:00 のように時刻を指定してください / --pause-until needs a time "
         "such as 09:00"},
        {{"--pause-until", "24:00"},
         Command::Invalid,
         0,
         0,
         "--pause-until に指定できるのは 00:00～23:59 の時刻です / --pause-until takes a time "
         "from 00:00 to 23:59"},
        {{"--pause-until", "9"},
         Command::Invalid,
         0,
         0,
         "--pause-until に指定できるのは 00:00～23:59 の時刻です / --pause-until takes a time "
         "from 00:00 to 23:59"},
        {{"--pause-for", "30", "--toggle"},
         Command::Invalid,
         0,
         0,
         "コマンドは一度に一つだけ指定してください / give one command at a time"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "'" + a + "' ";
        const ParsedCommand parsed = parse_command_line(c.arguments);
        EXPECT_EQ(parsed.command, c.command) << shown;
        // The whole text is compared, without any argument, since error holds the reason alone.
        // Accepted rows keep the default "" and so demand an empty error. A number too long for
        // any integer type gets the same range message as 1441.
        EXPECT_EQ(parsed.error, c.error) << shown;
        if (c.command == Command::PauseFor) {
            EXPECT_EQ(parsed.minutes, c.minutes) << shown;
        }
        if (c.command == Command::PauseUntil) {
            EXPECT_EQ(parsed.time_of_day, c.time_of_day) << shown;
        }
    }
}

}  // namespace
