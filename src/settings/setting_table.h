// Every value config.ini holds, declared once: its section and key, its type, its default, the
// rule start-up repair applies, and what the settings window checks. Repair, the typed reads and
// the settings form all derive from these rows, so a new option is one row here (and one control
// in the settings window).
#pragma once

#include "translatable.h"

enum class SettingType {
    Number,    // decimal digits of any script, kept as typed
    Choice,    // one of 1..choices, shown as radio buttons
    Flag,      // True or False, read with the flag words
    Text,      // free text
    Language,  // auto, ja or en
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
    &kLanguage,
    &kToldNoShortcuts,
    &kTask,
    &kPauseMediaAtBreaks,
    &kResumeMediaAtInput,
};

}  // namespace setting
