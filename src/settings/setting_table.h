// Every value config.ini holds, declared once: its section and key, its type, its default, the
// rule start-up repair applies, and what the settings window checks. Repair, the typed reads and
// the settings form all derive from these rows, so a new option is one row here (and one control
// in the settings window).
#pragma once

#include "translatable.h"

enum class SettingType {
    Number,     // decimal digits of any script, kept as typed
    Choice,     // one of 1..choices, shown as radio buttons
    Flag,       // True or False, read with the flag words
    Text,       // free text
    Language,   // auto, ja or en
    Hours,      // a day's working hours: ranges such as 09:00-12:00 13:00-18:00 (day_ranges.h)
    TimeOfDay,  // HH:MM
    Word,       // one of a row's own words
};

struct Setting {
    const char* section;
    const char* key;
    SettingType type;
    // What a fresh file holds, and what repair puts in place of a value it cannot use at all.
    const char* fallback;
    // Repair: a number must also be above 0 (the log's size and its next slot).
    bool positive = false;
    // Whether the settings window edits it.
    bool in_form = true;
    // A file may lack it, and then holds its default: repair adds it to a new file only, and a
    // save writes it only once it differs from the default, so that a file that was there stays
    // as it was until the option is used.
    bool optional = false;
    // The settings window's range for a Number, and what it says when the text is no number or
    // out of the range. A number out of its range survives repair, so that the window shows it
    // and asks for a valid one.
    long min = 0;
    long max = 0;
    const char* not_a_number = nullptr;
    const char* out_of_range = nullptr;
    // A Choice's count: a stored value outside 1..choices shows the first.
    int choices = 0;
    // A Text's longest length in code points, and what the window says beyond it; 0 for none.
    int max_length = 0;
    const char* too_long = nullptr;
    // What the settings window's messages call one of several rows alike (a weekday's hours), put
    // in a Number's messages where they have a %s.
    const char* name = nullptr;
    // A Number that may be left empty: it then stands for another row (a weekday's goal, for
    // the goal of every day).
    bool may_be_empty = false;
    // A Word's words, the first the default: any other value reads and is repaired as it.
    const char* const* words = nullptr;
    int word_count = 0;

    constexpr Setting must_be_positive() const {
        Setting s = *this;
        s.positive = true;
        return s;
    }
    constexpr Setting not_in_form() const {
        Setting s = *this;
        s.in_form = false;
        return s;
    }
    constexpr Setting may_be_absent() const {
        Setting s = *this;
        s.optional = true;
        return s;
    }
};

// The kinds of row, each with what it needs.
constexpr Setting number_setting(const char* section, const char* key, const char* fallback,
                                 long min, long max, const char* not_a_number,
                                 const char* out_of_range) {
    Setting s{section, key, SettingType::Number, fallback};
    s.min = min;
    s.max = max;
    s.not_a_number = not_a_number;
    s.out_of_range = out_of_range;
    return s;
}
constexpr Setting choice_setting(const char* section, const char* key, const char* fallback,
                                 int choices) {
    Setting s{section, key, SettingType::Choice, fallback};
    s.choices = choices;
    return s;
}
constexpr Setting flag_setting(const char* section, const char* key, const char* fallback) {
    return Setting{section, key, SettingType::Flag, fallback};
}
constexpr Setting text_setting(const char* section, const char* key, const char* fallback,
                               int max_length, const char* too_long) {
    Setting s{section, key, SettingType::Text, fallback};
    s.max_length = max_length;
    s.too_long = too_long;
    return s;
}

constexpr Setting hours_setting(const char* key, const char* day_name) {
    Setting s{"hours", key, SettingType::Hours, ""};
    s.name = day_name;
    s.optional = true;
    return s;
}
// A weekday's goal: empty for the goal of every day, 0 for a day off.
constexpr Setting goal_day_setting(const char* key, const char* day_name) {
    Setting s =
        number_setting("goal", key, "", 0, 1440, N_("%sの目標は数字を入力するか、空にしてください"),
                       N_("%sの目標は0～1440の数字を入力するか、空にしてください"));
    s.name = day_name;
    s.may_be_empty = true;
    s.optional = true;
    return s;
}
constexpr Setting time_of_day_setting(const char* section, const char* key, const char* fallback,
                                      const char* unreadable) {
    Setting s{section, key, SettingType::TimeOfDay, fallback};
    s.not_a_number = unreadable;
    s.optional = true;
    return s;
}
template <int Count>
constexpr Setting word_setting(const char* section, const char* key,
                               const char* const (&words)[Count]) {
    Setting s{section, key, SettingType::Word, words[0]};
    s.words = words;
    s.word_count = Count;
    return s;
}

// The end message of a fresh file. Shown in the user's language while it is left as it is; once
// the user types another, that one is theirs and stays as typed.
inline constexpr const char* kDefaultEndMessage = N_("時間になりました。お疲れさまでした。");

namespace setting {

// The presets' minutes.
inline constexpr Setting kWorkMinutes =
    number_setting("button", "btn1_time", "25", 1, 60, N_("作業時間は数字を入力してください"),
                   N_("作業時間は1～60の数字を入力してください"));
inline constexpr Setting kShortBreakMinutes =
    number_setting("button", "btn2_time", "5", 1, 60, N_("短い休憩は数字を入力してください"),
                   N_("短い休憩は1～60の数字を入力してください"));
inline constexpr Setting kLongBreakMinutes =
    number_setting("button", "btn3_time", "15", 1, 60, N_("長い休憩は数字を入力してください"),
                   N_("長い休憩は1～60の数字を入力してください"));

// 1 plays the chosen sound, 2 shows the message.
inline constexpr Setting kEndAction = choice_setting("timer", "end_type", "1", 2);
// sound/sound1.wav .. sound/sound3.wav
inline constexpr Setting kSound = choice_setting("timer", "sound", "1", 3);
// The hot keys' modifiers.
inline constexpr Setting kAlt = flag_setting("timer", "short_alt", "True");
inline constexpr Setting kCtrl = flag_setting("timer", "short_ctrl", "True");
inline constexpr Setting kShift = flag_setting("timer", "short_shift", "False");
inline constexpr Setting kWindows = flag_setting("timer", "short_windows", "False");
inline constexpr Setting kEndMessage =
    text_setting("timer", "end_message", kDefaultEndMessage, 50,
                 N_("終了メッセージは50文字以内で入力してください"));

inline constexpr Setting kLogSize =
    number_setting("timer_log", "max", "200", 1, 200,
                   N_("ログの最大保存数は数字を入力してください"),
                   N_("ログの最大保存数は1～200の数字を入力してください"))
        .must_be_positive();
// The slot the next finished run is written to: the log's own.
inline constexpr Setting kLogNext =
    Setting{"timer_log", "current", SettingType::Number, "1"}.must_be_positive().not_in_form();

// What follows the end of a period.
inline constexpr Setting kLongBreakEvery = number_setting(
    "cycle", "long_break_every", "4", 0, 99, N_("長い休憩までの回数は数字を入力してください"),
    N_("長い休憩までの回数は0～99の数字を入力してください"));
inline constexpr Setting kAutoStartBreaks = flag_setting("cycle", "auto_start_breaks", "False");
inline constexpr Setting kAutoStartWork = flag_setting("cycle", "auto_start_work", "False");
// A work period pauses while the session is locked.
inline constexpr Setting kPauseOnLock = flag_setting("cycle", "pause_on_lock", "False");
// A desktop notification at every end.
inline constexpr Setting kNotify = flag_setting("cycle", "notify", "True");
// What an extension adds when no other number is given: the notification's button, the panel.
// None is no extension: a stored 0 is repaired, as the button would add nothing.
inline constexpr Setting kExtendMinutes =
    number_setting("cycle", "extend_minutes", "5", 1, 60,
                   N_("延長する時間は数字を入力してください"),
                   N_("延長する時間は1～60の数字を入力してください"))
        .must_be_positive();

// Away from the desk and busy, each off to begin with: work pauses after this many minutes
// without input (0 never), work that would start by itself after a break waits for the first
// input, and the end's sound and message wait while the desktop is busy.
inline constexpr Setting kIdlePauseMinutes =
    number_setting("presence", "idle_pause_minutes", "0", 0, 60,
                   N_("離席とみなすまでの時間は数字を入力してください"),
                   N_("離席とみなすまでの時間は0～60の数字を入力してください"));
inline constexpr Setting kStartWorkOnActivity =
    flag_setting("presence", "start_work_on_activity", "False");
inline constexpr Setting kQuietWhenBusy = flag_setting("presence", "quiet_when_busy", "False");

// Working hours, a row per weekday, none to begin with (which changes nothing): outside them
// nothing starts by itself and the user's absence pauses nothing.
inline constexpr Setting kHoursMonday = hours_setting("mon", N_("月曜日"));
inline constexpr Setting kHoursTuesday = hours_setting("tue", N_("火曜日"));
inline constexpr Setting kHoursWednesday = hours_setting("wed", N_("水曜日"));
inline constexpr Setting kHoursThursday = hours_setting("thu", N_("木曜日"));
inline constexpr Setting kHoursFriday = hours_setting("fri", N_("金曜日"));
inline constexpr Setting kHoursSaturday = hours_setting("sat", N_("土曜日"));
inline constexpr Setting kHoursSunday = hours_setting("sun", N_("日曜日"));
// Monday first, as WeekRanges has them.
inline constexpr const Setting* kWeekHours[] = {
    &kHoursMonday, &kHoursTuesday,  &kHoursWednesday, &kHoursThursday,
    &kHoursFriday, &kHoursSaturday, &kHoursSunday,
};
// Where a pause "until tomorrow" (the panel's) ends.
inline constexpr Setting kPauseUntilTomorrow =
    time_of_day_setting("pause", "until_tomorrow", "09:00",
                        N_("明日まで一時停止したときの再開時刻は 09:00 のように入力してください"));
// How long a hook may run before it is killed with its process group.
inline constexpr Setting kHookTimeout =
    number_setting("hooks", "timeout_seconds", "10", 1, 600,
                   N_("フックの制限時間は数字を入力してください"),
                   N_("フックの制限時間は1～600の数字を入力してください"))
        .must_be_positive()
        .may_be_absent();
// The break screen: how firmly a break is kept (off, the default, shows none), how long a
// postpone lets work go on, and how many postpones come in a row before the break must be taken.
inline constexpr const char* kBreakScreenModes[] = {"off", "gentle", "firm", "strict"};
inline constexpr Setting kBreakScreenMode = word_setting("break_screen", "mode", kBreakScreenModes);
inline constexpr Setting kPostponeMinutes = number_setting(
    "break_screen", "postpone_minutes", "5", 1, 30, N_("休憩を延ばす時間は数字を入力してください"),
    N_("休憩を延ばす時間は1～30の数字を入力してください"));
inline constexpr Setting kPostponesInARow =
    number_setting("break_screen", "postpones_in_a_row", "2", 0, 9,
                   N_("続けて延ばせる回数は数字を入力してください"),
                   N_("続けて延ばせる回数は0～9の数字を入力してください"));
// The timer's own sounds: how loud the end's and the warning are (100 plays a file's samples as
// they are), a file of the user's own for the end of work and for the end of a break (empty: the
// built-in sound chosen above), a warning this many seconds before an end (0: none), and the tick
// of a clock while work runs, off to begin with, at a volume of its own.
inline constexpr Setting kVolume =
    number_setting("sound", "volume", "100", 0, 100, N_("音量は数字を入力してください"),
                   N_("音量は0～100の数字を入力してください"));
inline constexpr Setting kWorkEndFile = text_setting("sound", "work_end_file", "", 0, nullptr);
inline constexpr Setting kBreakEndFile = text_setting("sound", "break_end_file", "", 0, nullptr);
inline constexpr Setting kWarningSeconds = number_setting(
    "sound", "warning_seconds", "0", 0, 600, N_("終了前の予告の秒数は数字を入力してください"),
    N_("終了前の予告の秒数は0～600の数字を入力してください"));
inline constexpr Setting kTick = flag_setting("sound", "tick", "False");
inline constexpr Setting kTickVolume = number_setting(
    "sound", "tick_volume", "30", 0, 100, N_("時計の音の音量は数字を入力してください"),
    N_("時計の音の音量は0～100の数字を入力してください"));

// A daily goal of work, none to begin with (0), and where a weekday differs: its own minutes, 0
// for a day off (no goal, and the goal's streak neither breaks nor counts on it), empty for the
// goal of every day.
inline constexpr Setting kGoalMinutes =
    number_setting("goal", "work_minutes", "0", 0, 1440, N_("1日の目標は数字を入力してください"),
                   N_("1日の目標は0～1440の数字を入力してください"))
        .may_be_absent();
inline constexpr Setting kGoalMonday = goal_day_setting("mon", N_("月曜日"));
inline constexpr Setting kGoalTuesday = goal_day_setting("tue", N_("火曜日"));
inline constexpr Setting kGoalWednesday = goal_day_setting("wed", N_("水曜日"));
inline constexpr Setting kGoalThursday = goal_day_setting("thu", N_("木曜日"));
inline constexpr Setting kGoalFriday = goal_day_setting("fri", N_("金曜日"));
inline constexpr Setting kGoalSaturday = goal_day_setting("sat", N_("土曜日"));
inline constexpr Setting kGoalSunday = goal_day_setting("sun", N_("日曜日"));
// Monday first.
inline constexpr const Setting* kWeekGoals[] = {
    &kGoalMonday, &kGoalTuesday,  &kGoalWednesday, &kGoalThursday,
    &kGoalFriday, &kGoalSaturday, &kGoalSunday,
};

// Applied at the next start.
inline constexpr Setting kLanguage{"ui", "language", SettingType::Language, "auto"};
// The desktop was found to offer no way to register shortcut keys, and the user was told in a
// box: from then on only the settings window says so.
inline constexpr Setting kToldNoShortcuts =
    flag_setting("ui", "told_no_shortcuts", "False").not_in_form();

// What the current and next work runs are for (task_text.h), kept for the next start; empty for
// none. Set from the windows, the panel, the bus and the command line, not the settings window.
inline constexpr Setting kTask =
    text_setting("task", "current", "", 50, N_("作業内容は50文字以内で入力してください"))
        .not_in_form();

// The media players on the session bus, each off to begin with: those playing are paused as a
// break starts, and those still paused as the timer left them resumed as it ends (or as work
// starts), at once or at the first input after that.
inline constexpr Setting kPauseMediaAtBreaks = flag_setting("media", "pause_at_breaks", "False");
inline constexpr Setting kResumeMediaAtInput = flag_setting("media", "resume_at_input", "False");

// Every row, in the order a fresh file lists them (and the settings window checks them).
inline constexpr const Setting* kAll[] = {
    &kWorkMinutes,
    &kShortBreakMinutes,
    &kLongBreakMinutes,
    &kEndAction,
    &kSound,
    &kAlt,
    &kCtrl,
    &kShift,
    &kWindows,
    &kEndMessage,
    &kLogSize,
    &kLogNext,
    &kLongBreakEvery,
    &kAutoStartBreaks,
    &kAutoStartWork,
    &kPauseOnLock,
    &kNotify,
    &kExtendMinutes,
    &kIdlePauseMinutes,
    &kStartWorkOnActivity,
    &kQuietWhenBusy,
    &kBreakScreenMode,
    &kPostponeMinutes,
    &kPostponesInARow,
    &kLanguage,
    &kToldNoShortcuts,
    &kTask,
    &kPauseMediaAtBreaks,
    &kResumeMediaAtInput,
    &kHoursMonday,
    &kHoursTuesday,
    &kHoursWednesday,
    &kHoursThursday,
    &kHoursFriday,
    &kHoursSaturday,
    &kHoursSunday,
    &kPauseUntilTomorrow,
    &kHookTimeout,
    &kVolume,
    &kWorkEndFile,
    &kBreakEndFile,
    &kWarningSeconds,
    &kTick,
    &kTickVolume,
    &kGoalMinutes,
    &kGoalMonday,
    &kGoalTuesday,
    &kGoalWednesday,
    &kGoalThursday,
    &kGoalFriday,
    &kGoalSaturday,
    &kGoalSunday,
};

}  // namespace setting
