#include "timer_settings.h"

std::string preset_key(int preset) { return "btn" + std::to_string(preset) + "_time"; }

std::optional<long> preset_minutes(const IniFile& ini, int preset) {
    return number(ini.get("button", preset_key(preset)));
}

std::string preset_label(const IniFile& ini, int preset, const Translator& texts) {
    // The minutes are the user's own text: only the unit is translated.
    return fill(texts.text(N_("%s分")), {ini.get("button", preset_key(preset))});
}

unsigned hot_key_modifiers(const IniFile& ini) {
    const auto on = [&](const char* key) { return flag(ini.get("timer", key)).value_or(false); };
    unsigned mask = 0;
    if (on("short_alt")) mask |= hotkey::kAlt;
    if (on("short_ctrl")) mask |= hotkey::kControl;
    if (on("short_shift")) mask |= hotkey::kShift;
    if (on("short_windows")) mask |= hotkey::kWin;
    return mask;
}

CycleSettings cycle_settings(const IniFile& ini) {
    CycleSettings read;
    const auto on = [&](const char* key, bool fallback) {
        return flag(ini.get("cycle", key)).value_or(fallback);
    };
    read.long_break_every = number(ini.get("cycle", "long_break_every")).value_or(4);
    read.auto_start_breaks = on("auto_start_breaks", read.auto_start_breaks);
    read.auto_start_work = on("auto_start_work", read.auto_start_work);
    read.pause_on_lock = on("pause_on_lock", read.pause_on_lock);
    read.notify = on("notify", read.notify);
    return read;
}
