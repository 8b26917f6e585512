/*
 * Turns the text held in the settings object into numbers, flags and choices, and groups them into
 * the structs the timer works with. Each read goes through stored_text and then the shared number
 * or flag parser. What happens to a bad value differs by reader: some take the row's fallback,
 * others a fixed value.
 */
#include "timer_settings.h"

std::string stored_text(const IniFile& ini, const Setting& setting) {
    return ini.get(setting.section, setting.key);
}

// Checks no range: a number beyond the row's min or max is returned as it is, and callers that
// care compare it themselves.
long read_number(const IniFile& ini, const Setting& setting) {
    return number(stored_text(ini, setting)).value_or(number(setting.fallback).value_or(0));
}

bool read_flag(const IniFile& ini, const Setting& setting) {
    return flag(stored_text(ini, setting)).value_or(flag(setting.fallback).value_or(false));
}

// Text that is no number becomes 0, which fails the range test like any other bad value. The
// result is then 1, not the row's fallback.
int read_choice(const IniFile& ini, const Setting& setting) {
    const long value = number(stored_text(ini, setting)).value_or(0);
    return value >= 1 && value <= setting.choices ? static_cast<int>(value) : 1;
}

EndAction read_end_action(const IniFile& ini) {
    return number(stored_text(ini, setting::kEndAction)) == 1L ? EndAction::PlaySound
                                                               : EndAction::ShowMessage;
}

unsigned hot_key_modifiers(const IniFile& ini) {
    unsigned mask = 0;
    for (const ModifierSetting& modifier : kModifierSettings) {
        // A word outside the flag rule does not add a key the user may never have meant.
        if (flag(stored_text(ini, modifier.flag)).value_or(false)) mask |= modifier.bit;
    }
    return mask;
}

CycleSettings cycle_settings(const IniFile& ini) {
    CycleSettings read;
    read.long_break_every = read_number(ini, setting::kLongBreakEvery);
    read.auto_start_breaks = read_flag(ini, setting::kAutoStartBreaks);
    read.auto_start_work = read_flag(ini, setting::kAutoStartWork);
    read.pause_on_lock = read_flag(ini, setting::kPauseOnLock);
    read.notify = read_flag(ini, setting::kNotify);
    // A hand-edited value out of its range is the default's: an extension of days, or of
    // minutes too many to count, is nobody's wish.
    const Setting& extend = setting::kExtendMinutes;
    const long minutes = read_number(ini, extend);
    read.extend_minutes =
        minutes >= extend.min && minutes <= extend.max ? minutes : *number(extend.fallback);
    return read;
}

PresenceSettings presence_settings(const IniFile& ini) {
    PresenceSettings read;
    const long minutes = read_number(ini, setting::kIdlePauseMinutes);
    const Setting& row = setting::kIdlePauseMinutes;
    // Out of range gives 0, not the row's fallback. Text that is no number has already become the
    // fallback in read_number and passes through the same test.
    read.idle_pause_minutes = minutes >= row.min && minutes <= row.max ? minutes : 0;
    read.start_work_on_activity = read_flag(ini, setting::kStartWorkOnActivity);
    read.quiet_when_busy = read_flag(ini, setting::kQuietWhenBusy);
    return read;
}

MediaSettings media_settings(const IniFile& ini) {
    return {read_flag(ini, setting::kPauseMediaAtBreaks),
            read_flag(ini, setting::kResumeMediaAtInput)};
}

// The comparison is exact, so a default message changed by even one character counts as the user's
// own and is not translated.
std::string end_message_text(const std::string& stored, const Translator& texts) {
    return stored == kDefaultEndMessage ? texts.text(kDefaultEndMessage) : stored;
}
