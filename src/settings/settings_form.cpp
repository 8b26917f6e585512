#include "settings_form.h"

#include "interface_language.h"
#include "unicode_text.h"

namespace {

int choice_from(const std::string& stored, int count) {
    const long value = number(stored).value_or(0);
    return (value >= 1 && value <= count) ? static_cast<int>(value - 1) : 0;
}

struct RangeCheck {
    const std::string* text;
    long min;
    long max;
    const char* not_a_number;
    const char* out_of_range;
};

}  // namespace

SettingsForm read_form(const IniFile& ini) {
    SettingsForm form;
    for (int preset = 1; preset <= kPresetCount; ++preset)
        form.preset_minutes[preset - 1] = ini.get("button", preset_key(preset));
    form.log_size = ini.get("timer_log", "max");
    form.end_action = choice_from(ini.get("timer", "end_type"), 2) == 1 ? EndAction::ShowMessage
                                                                        : EndAction::PlaySound;
    form.sound = choice_from(ini.get("timer", "sound"), 3) + 1;
    form.end_message = ini.get("timer", "end_message");
    form.modifiers = hot_key_modifiers(ini);
    form.long_break_every = ini.get("cycle", "long_break_every");
    const CycleSettings cycle = cycle_settings(ini);
    form.auto_start_breaks = cycle.auto_start_breaks;
    form.auto_start_work = cycle.auto_start_work;
    form.pause_on_lock = cycle.pause_on_lock;
    form.notify = cycle.notify;
    const std::string language = ini.get("ui", "language");
    form.language = is_language_setting(language) ? language : "auto";
    return form;
}

std::string validate_form(const SettingsForm& form, const Translator& texts) {
    const RangeCheck checks[] = {
        {&form.preset_minutes[0], 1, 60, N_("作業時間は数字を入力してください"),
         N_("作業時間は1～60の数字を入力してください")},
        {&form.preset_minutes[1], 1, 60, N_("短い休憩は数字を入力してください"),
         N_("短い休憩は1～60の数字を入力してください")},
        {&form.preset_minutes[2], 1, 60, N_("長い休憩は数字を入力してください"),
         N_("長い休憩は1～60の数字を入力してください")},
        {&form.log_size, 1, 200, N_("ログの最大保存数は数字を入力してください"),
         N_("ログの最大保存数は1～200の数字を入力してください")},
        {&form.long_break_every, 0, 99, N_("長い休憩までの回数は数字を入力してください"),
         N_("長い休憩までの回数は0～99の数字を入力してください")},
    };
    std::string lines;
    for (const auto& check : checks) {
        // A run of digits too long for a number is out of range, not "not a number".
        const auto value = number(*check.text);
        if (!text::is_decimal_digits(*check.text)) {
            lines += texts.text(check.not_a_number);
            lines += '\n';
        } else if (!value || *value > check.max || *value < check.min) {
            lines += texts.text(check.out_of_range);
            lines += '\n';
        }
    }
    if (text::code_points(form.end_message) > 50)
        lines += texts.text(N_("終了メッセージは50文字以内で入力してください")) + '\n';
    return lines;
}

std::string normalize_end_message(std::string_view message) {
    static constexpr std::string_view kBreaks[] = {
        "\r\n", "\r", "\n", "\u2028", "\u2029", "\u0085",
    };
    std::string joined;
    joined.reserve(message.size());
    while (!message.empty()) {
        bool was_break = false;
        for (const std::string_view line_break : kBreaks) {
            if (message.substr(0, line_break.size()) == line_break) {
                joined += ' ';
                message.remove_prefix(line_break.size());
                was_break = true;
                break;
            }
        }
        if (was_break) continue;
        joined += message.front();
        message.remove_prefix(1);
    }
    return std::string(text::trim(joined));
}

bool store_form(IniFile& ini, const SettingsForm& form) {
    const auto word = [&form](unsigned modifier) {
        return (form.modifiers & modifier) != 0 ? "True" : "False";
    };
    const auto flag_word = [](bool on) { return on ? "True" : "False"; };
    const struct {
        std::string section;
        std::string key;
        std::string value;
    } values[] = {
        {"button", preset_key(1), form.preset_minutes[0]},
        {"button", preset_key(2), form.preset_minutes[1]},
        {"button", preset_key(3), form.preset_minutes[2]},
        {"timer_log", "max", form.log_size},
        {"timer", "end_type", form.end_action == EndAction::PlaySound ? "1" : "2"},
        {"timer", "sound", std::to_string(form.sound)},
        {"timer", "short_alt", word(hotkey::kAlt)},
        {"timer", "short_ctrl", word(hotkey::kControl)},
        {"timer", "short_shift", word(hotkey::kShift)},
        {"timer", "short_windows", word(hotkey::kWin)},
        {"timer", "end_message", form.end_message},
        {"cycle", "long_break_every", form.long_break_every},
        {"cycle", "auto_start_breaks", flag_word(form.auto_start_breaks)},
        {"cycle", "auto_start_work", flag_word(form.auto_start_work)},
        {"cycle", "pause_on_lock", flag_word(form.pause_on_lock)},
        {"cycle", "notify", flag_word(form.notify)},
        {"ui", "language", is_language_setting(form.language) ? form.language : "auto"},
    };
    // A file from before the interface had a language lacks [ui]; its values are plain words,
    // always storable.
    const auto new_section = [&ini](const std::string& section) {
        return section == "ui" && !ini.has_section(section);
    };
    // Half a save would mix old and new settings; check everything before changing anything.
    for (const auto& v : values) {
        if (!new_section(v.section) && !ini.storable(v.section, v.key, v.value)) return false;
    }
    for (const auto& v : values) {
        if (new_section(v.section)) ini.add_section(v.section);
        ini.set(v.section, v.key, v.value);
    }
    return true;
}
