#include "timer_settings.h"

std::string stored_text(const IniFile& ini, const Setting& setting) {
    if (setting.optional && !ini.has(setting.section, setting.key)) return setting.fallback;
    return ini.get(setting.section, setting.key);
}

long read_number(const IniFile& ini, const Setting& setting) {
    return number(stored_text(ini, setting)).value_or(number(setting.fallback).value_or(0));
}

bool read_flag(const IniFile& ini, const Setting& setting) {
    return flag(stored_text(ini, setting)).value_or(flag(setting.fallback).value_or(false));
}

int read_choice(const IniFile& ini, const Setting& setting) {
    const long value = number(stored_text(ini, setting)).value_or(0);
    return value >= 1 && value <= setting.choices ? static_cast<int>(value) : 1;
}

bool is_setting_word(const std::string& value, const Setting& setting) {
    for (int i = 0; i < setting.word_count; ++i) {
        if (value == setting.words[i]) return true;
    }
    return false;
}

std::string read_word(const IniFile& ini, const Setting& setting) {
    const std::string stored = stored_text(ini, setting);
    return is_setting_word(stored, setting) ? stored : setting.fallback;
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
    read.idle_pause_minutes = minutes >= row.min && minutes <= row.max ? minutes : 0;
    read.start_work_on_activity = read_flag(ini, setting::kStartWorkOnActivity);
    read.quiet_when_busy = read_flag(ini, setting::kQuietWhenBusy);
    return read;
}

MediaSettings media_settings(const IniFile& ini) {
    return {read_flag(ini, setting::kPauseMediaAtBreaks),
            read_flag(ini, setting::kResumeMediaAtInput)};
}

WeekRanges working_week(const IniFile& ini) {
    WeekRanges week;
    for (std::size_t day = 0; day < week.size(); ++day) {
        ParsedDayRanges parsed = parse_day_ranges(stored_text(ini, *setting::kWeekHours[day]));
        if (!parsed.error) week[day] = std::move(parsed.ranges);
    }
    return week;
}

int pause_until_tomorrow(const IniFile& ini) {
    const Setting& row = setting::kPauseUntilTomorrow;
    return parse_time_of_day(stored_text(ini, row)).value_or(*parse_time_of_day(row.fallback));
}

std::chrono::seconds hook_timeout(const IniFile& ini) {
    const Setting& row = setting::kHookTimeout;
    const long seconds = read_number(ini, row);
    return std::chrono::seconds(seconds >= row.min && seconds <= row.max ? seconds
                                                                         : *number(row.fallback));
}

namespace {

long number_in_range(const IniFile& ini, const Setting& row) {
    const long value = read_number(ini, row);
    return value >= row.min && value <= row.max ? value : number(row.fallback).value_or(0);
}

}  // namespace

BreakScreenSettings break_screen_settings(const IniFile& ini) {
    BreakScreenSettings read;
    const std::string mode = read_word(ini, setting::kBreakScreenMode);
    // The words in the order of the levels.
    for (int i = 0; i < setting::kBreakScreenMode.word_count; ++i) {
        if (mode == setting::kBreakScreenMode.words[i]) read.level = static_cast<BreakLevel>(i);
    }
    read.postpone_minutes = number_in_range(ini, setting::kPostponeMinutes);
    read.postpones_in_a_row = number_in_range(ini, setting::kPostponesInARow);
    return read;
}

std::string end_message_text(const std::string& stored, const Translator& texts) {
    return stored == kDefaultEndMessage ? texts.text(kDefaultEndMessage) : stored;
}
