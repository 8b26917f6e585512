/*
 * Turns the argument list into one ParsedCommand, and builds the texts printed about it.
 * parse_command_line walks the list with an Arguments cursor; parse_one picks the command, and the
 * parse functions for options with a value take that value from the cursor and check it. Failure
 * is an ordinary result, Command::Invalid with a source text and perhaps the argument at fault.
 * That argument passes through shown_argument as it is stored, so error_line can print it as it
 * is.
 */
#include "command_line.h"

#include <cstdio>

#include "day_ranges.h"
#include "task_text.h"
#include "translatable.h"
#include "unicode_text.h"

namespace {

// An argument shown back in an error is cut to this many characters: it may be anything a script
// passed, a whole file's worth included.
constexpr std::size_t kShownCharacters = 40;

// Control characters (C0, DEL and C1), which a terminal may take for the start of an escape
// sequence.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The argument is left out when the error is about something absent; an empty argument that was
// given is kept, and shows as ''.
ParsedCommand invalid(const char* error, std::optional<std::string_view> argument = {}) {
    ParsedCommand parsed;
    parsed.command = Command::Invalid;
    parsed.error = error;
    if (argument) parsed.argument = shown_argument(*argument);
    return parsed;
}

}  // namespace

namespace {

// The arguments, read one option at a time.
class Arguments {
public:
    // Keeps a reference, so the vector must outlive the cursor.
    explicit Arguments(const std::vector<std::string>& all) : all_(all) {}
    bool done() const { return at_ == all_.size(); }
    // Valid only while done() is false.
    const std::string& current() const { return all_[at_]; }
    void next() { ++at_; }
    // Whether the current argument is the option, alone or as "name=value".
    bool is(std::string_view name) const {
        // The character after the name must be '=': --start=2 has it at index 7, while --starter
        // has 'e' there and is not --start.
        const std::string& a = current();
        return a == name || (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
                             a[name.size()] == '=');
    }
    // The option's value: after its "=", or the next argument (taken) when taken_if allows it.
    // Nothing when there is none.
    template <typename Allowed>
    std::optional<std::string> value(std::string_view name, Allowed taken_if) {
        // Call only after is(name) held: a longer argument is then known to have "=" next, which
        // is skipped unchecked. --extend=5 gives "5", and --extend= gives an empty value, which is
        // not the same as none.
        const std::string& a = current();
        if (a.size() > name.size()) return a.substr(name.size() + 1);
        if (at_ + 1 == all_.size() || !taken_if(all_[at_ + 1])) return std::nullopt;
        // Leaves the cursor on the value, not after it; the next() of the loop in
        // parse_command_line then steps past it.
        return all_[++at_];
    }
    // Takes whatever comes next, even another option: --export --help reads --help as the kind and
    // fails on it.
    std::optional<std::string> value(std::string_view name) {
        return value(name, [](const std::string&) { return true; });
    }

private:
    const std::vector<std::string>& all_;
    std::size_t at_ = 0;
};

ParsedCommand command(Command c) {
    ParsedCommand parsed;
    parsed.command = c;
    return parsed;
}

ParsedCommand parse_export(Arguments& args) {
    const auto kind = args.value("--export");
    if (!kind)
        return invalid(
            N_("--export には runs、days、tasks のどれかを指定してください / --export "
               "needs runs, days or tasks"));
    ParsedCommand parsed = command(Command::Export);
    if (*kind == "runs") {
        parsed.export_kind = ExportKind::Runs;
    } else if (*kind == "days") {
        parsed.export_kind = ExportKind::Days;
    } else if (*kind == "tasks") {
        parsed.export_kind = ExportKind::Tasks;
    } else {
        return invalid(N_("--export に指定できるのは runs、days、tasks です / --export "
                          "takes runs, days or tasks"),
                       *kind);
    }
    return parsed;
}

// Minutes of 0 in the result mean that none were given, so a typed 0 has to be an error. In
// --extend -5 the -5 is not taken as the value, and the loop then refuses it as an unknown
// argument.
ParsedCommand parse_extend(Arguments& args) {
    ParsedCommand parsed = command(Command::Extend);
    // The minutes may be left out: the next argument is theirs unless it is an option.
    const auto given =
        args.value("--extend", [](const std::string& a) { return !a.empty() && a[0] != '-'; });
    if (!given) return parsed;
    // ASCII digits only: a script's number, not a typed one.
    const bool digits = !given->empty() && given->size() <= 2 &&
                        given->find_first_not_of("0123456789") == std::string::npos;
    // The limit of two digits keeps std::stol from overflowing and throwing. Anything else becomes
    // 0, which the range check refuses: "100" and "abc" both end there, and so does "007" for its
    // length.
    parsed.minutes = digits ? std::stol(*given) : 0;
    if (parsed.minutes < 1 || parsed.minutes > 60)
        return invalid(
            N_("--extend に指定できるのは 1～60 の分数です / --extend takes 1 to 60 minutes"),
            *given);
    return parsed;
}

ParsedCommand parse_task(Arguments& args) {
    // An empty argument is a task too: the one that clears it.
    auto typed = args.value("--task");
    if (!typed)
        return invalid(
            N_("--task には作業内容を指定してください（\"\" で消します） / --task needs the task "
               "(\"\" clears it)"));
    // Only the flag matters here; the text itself is checked as typed, before normalize_task sees
    // it.
    bool not_text = false;
    text::sanitize_utf8(*typed, &not_text);
    if (not_text)
        return invalid(
            N_("--task の作業内容が UTF-8 の文字ではありません / the --task text is not UTF-8"),
            *typed);
    ParsedCommand parsed = command(Command::Task);
    parsed.task = normalize_task(*typed);
    // The length is checked after normalizing, so the limit holds for the text that is kept, while
    // the error shows what was typed.
    if (!task_fits(parsed.task))
        return invalid(
            N_("--task の作業内容は50文字以内にしてください / --task takes at most 50 characters"),
            *typed);
    return parsed;
}

ParsedCommand parse_start(Arguments& args) {
    const auto preset = args.value("--start");
    if (!preset)
        return invalid(
            N_("--start にはプリセット 1、2、3 のどれかを指定してください / --start "
               "needs a preset: 1, 2 or 3"));
    // Exactly one digit gets through, so "2" becomes 2 and "12" or "02" never reaches
    // preset_numbered, which has the say on which digits name a preset.
    const auto numbered = preset->size() == 1 && (*preset)[0] >= '0' && (*preset)[0] <= '9'
                              ? preset_numbered((*preset)[0] - '0')
                              : std::nullopt;
    if (!numbered)
        return invalid(N_("--start に指定できるのは 1、2、3 です / --start takes 1, 2 or 3"),
                       *preset);
    ParsedCommand parsed = command(Command::Start);
    parsed.preset = *numbered;
    return parsed;
}

ParsedCommand parse_pause_for(Arguments& args) {
    const auto given = args.value("--pause-for");
    if (!given)
        return invalid(
            N_("--pause-for には分数を指定してください / --pause-for needs the minutes"));
    // ASCII digits only: a script's number, not a typed one.
    const bool digits = !given->empty() && given->size() <= 4 &&
                        given->find_first_not_of("0123456789") == std::string::npos;
    ParsedCommand parsed = command(Command::PauseFor);
    // Four digits are enough for 1440 and too few to overflow std::stol. "9999" is converted and
    // then refused by the range, "00060" is refused for its length, and both get the same error.
    parsed.minutes = digits ? std::stol(*given) : 0;
    // The upper limit is a constant, but the message below and the usage text spell out 1440, so
    // they have to change together.
    if (parsed.minutes < 1 || parsed.minutes > kMostPauseMinutes)
        return invalid(N_("--pause-for に指定できるのは 1～1440 の分数です / --pause-for takes 1 "
                          "to 1440 minutes"),
                       *given);
    return parsed;
}

ParsedCommand parse_pause_until(Arguments& args) {
    const auto given = args.value("--pause-until");
    if (!given)
        return invalid(
            N_("--pause-until には 09:00 のように時刻を指定してください / "
               "--pause-until needs a time such as 09:00"));
    // Only the form and range of the time are settled here; which day it falls on is left to
    // whoever carries out the command.
    const auto time = parse_time_of_day(*given);
    if (!time)
        return invalid(N_("--pause-until に指定できるのは 00:00～23:59 の時刻です / "
                          "--pause-until takes a time from 00:00 to 23:59"),
                       *given);
    ParsedCommand parsed = command(Command::PauseUntil);
    parsed.time_of_day = *time;
    return parsed;
}

// The command the current argument (and its value) names.
ParsedCommand parse_one(Arguments& args) {
    // Options without a value, compared whole: --next=1 matches none of them and ends as an
    // unknown argument. An option that takes a value belongs in the is() checks below instead.
    static constexpr std::pair<std::string_view, Command> kAlone[] = {
        {"--toggle", Command::Toggle}, {"--next", Command::Next},
        {"--show", Command::Show},     {"--status", Command::Status},
        {"--stats", Command::Stats},   {"--help", Command::Help},
        {"-h", Command::Help},         {"--version", Command::Version},
        {"--quit", Command::Quit},     {"--postpone", Command::Postpone},
        {"--skip", Command::Skip},
    };
    for (const auto& [name, alone] : kAlone) {
        if (args.current() == name) return command(alone);
    }
    if (args.is("--export")) return parse_export(args);
    if (args.is("--extend")) return parse_extend(args);
    if (args.is("--task")) return parse_task(args);
    if (args.is("--start")) return parse_start(args);
    if (args.is("--pause-for")) return parse_pause_for(args);
    if (args.is("--pause-until")) return parse_pause_until(args);
    return invalid(N_("不明な引数です / unknown argument"), args.current());
}

}  // namespace

// No arguments leave the default, Command::Run. The first error from the left wins, so --next
// --bogus reports the unknown argument.
ParsedCommand parse_command_line(const std::vector<std::string>& arguments) {
    ParsedCommand parsed;
    bool have_command = false;
    for (Arguments args(arguments); !args.done(); args.next()) {
        const ParsedCommand one = parse_one(args);
        if (one.command == Command::Invalid) return one;
        // Checked after parsing, so a faulty second command reports its own error instead of this
        // one. A repeated command counts as two: --next --next is refused.
        if (have_command)
            return invalid(
                N_("コマンドは一度に一つだけ指定してください / give one command at a time"));
        have_command = true;
        parsed = one;
    }
    return parsed;
}

std::string shown_argument(std::string_view argument) {
    std::string shown;
    std::size_t characters = 0;
    // i moves only through next_code_point, while characters goes up on each pass, the continue
    // included. An escaped character thus counts as one of the 40, though it takes four or more
    // places on the screen.
    for (std::size_t i = 0; i < argument.size(); ++characters) {
        // Reached only with input left over, so an argument of exactly 40 characters is shown
        // whole, without the "…".
        if (characters == kShownCharacters) return shown + "…";
        const std::size_t start = i;
        const char32_t c = text::next_code_point(argument, i);
        // A valid character is copied as its original bytes, so multibyte text such as Japanese
        // stays readable.
        if (c != text::kInvalid && !is_control(c)) {
            shown.append(argument.substr(start, i - start));
            continue;
        }
        // Bytes that are not text, or a control character a terminal might act on.
        for (const unsigned char byte : argument.substr(start, i - start)) {
            // Needs 5 bytes: the backslash, the x, two digits and the terminating zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

std::string error_line(const ParsedCommand& parsed, const Translator& texts) {
    // The stored error is still the source text; it is translated only here. The argument is added
    // afterwards, so it is no part of the text looked up.
    std::string line = texts.text(parsed.error.c_str());
    if (parsed.argument) line += ": '" + *parsed.argument + "'";
    return line;
}

// The literals join into one string, so the whole usage is a single text to translate. Its option
// names, ranges and CSV columns are written by hand: a change to parse_one or to a limit has to be
// repeated here.
std::string usage_text() {
    return N_(
        "使い方 / Usage: wbtimer [--start 1|2|3 | --next | --toggle | --extend [N] | --show |\n"
        "                        --status | --stats | --task TEXT | --pause-for MINUTES |\n"
        "                        --pause-until HH:MM | --postpone | --skip |\n"
        "                        --export runs|days|tasks | --quit | --help | --version]\n"
        "  (なし / none)   "
        "タイマーを起動します。このフォルダーで動いていればそのウィンドウを表示します\n"
        "                  start the timer, or show the one running in this folder\n"
        "  --start N       プリセット N（1、2、3）のタイマーを開始します / start preset N\n"
        "  --next          次の作業時間か休憩を開始します / start the next period\n"
        "  --toggle        一時停止・再開します / pause or resume\n"
        "  --extend [N]    動いている期間（または終わったばかりの期間）を N 分延長します。\n"
        "                  N を省略すると設定の分数です / add N minutes (1 to 60; the\n"
        "                  settings' extend_minutes if none) to the period that runs or has\n"
        "                  just ended\n"
        "  --show          ウィンドウを表示します / show the window\n"
        "  --status        状態と残り時間、次の期間を表示します / print STATE MM:SS,\n"
        "                  then a second line: next PERIOD\n"
        "                  (STATE: idle, running, paused, finished;\n"
        "                   PERIOD: work, short-break, long-break),\n"
        "                  while paused for a while a third: until TIME\n"
        "  --pause-for MINUTES\n"
        "                  しばらく（1～1440分）一時停止し、終わると自動で再開します /\n"
        "                  pause for a while (1 to 1440 minutes); it goes on by itself after\n"
        "  --pause-until HH:MM\n"
        "                  次にその時刻になるまで一時停止します / pause until the clock\n"
        "                  next shows HH:MM\n"
        "  --stats         統計のウィンドウを表示します / show the statistics window\n"
        "  --postpone      休憩を延ばし、作業を続けます（休憩画面） / postpone the break:\n"
        "                  work goes on for the break screen's postpone_minutes\n"
        "  --skip          休憩をスキップします（休憩画面） / skip the break\n"
        "  --task TEXT     作業内容を設定します（\"\" で消します） / set the task of the\n"
        "                  current and next work periods (\"\" clears it)\n"
        "  --export runs   履歴のすべての記録を CSV で出力します / print every run as CSV:\n"
        "                  start,end,minutes,preset,task,ending,postponed (preset 1, 2, 3 or\n"
        "                  empty if unknown; ending taken, skipped or emergency-exit)\n"
        "  --export days   日ごとの合計を CSV で出力します / print the totals of each day as\n"
        "                  CSV: date,work_minutes,break_minutes,work_runs,breaks_taken,\n"
        "                  breaks_skipped,postpones,cut_short_runs,cut_short_minutes,\n"
        "                  goal_met (work runs cut short and their minutes apart;\n"
        "                  goal_met 1 or 0, empty without a goal that day)\n"
        "  --export tasks  作業内容ごとの作業時間を CSV で出力します / print the work of each\n"
        "                  task as CSV: task,work_minutes,work_runs\n"
        "  --quit          タイマーを終了します / end the timer\n"
        "  --help          この説明を表示します / print this help\n"
        "  --version       バージョンを表示します / print the version\n"
        "このフォルダーのタイマーを操作します。--toggle、--status、--extend、--pause-for、\n"
        "--pause-until、--postpone、--skip、--quit は、タイマーが動いていなければ 1 で終了します\n"
        "（--extend は延長できる期間がないとき、--postpone と --skip はできないときも、その理由を\n"
        "表示して）。--start、--next、--show、--stats、--task はタイマーを起動します。--export は\n"
        "タイマーや画面なしでこのフォルダーの history.db とログを読み、記録がなければ 1 で\n"
        "終了します。\n"
        "The timer of the current folder is controlled. --toggle, --status, --extend,\n"
        "--pause-for, --pause-until, --postpone, --skip and --quit exit with 1 when none runs\n"
        "there (--extend also when there is nothing to extend, --postpone and --skip when they\n"
        "are not allowed, saying why); --start, --next, --show, --stats and --task start it.\n"
        "--export reads history.db and the log in the current folder without a timer or a\n"
        "display, and exits with 1 when neither holds a run.\n");
}

std::string version_text() { return std::string("wbtimer ") + WBTIMER_VERSION; }
