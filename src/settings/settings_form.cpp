#include "settings_form.h"

#include <utility>
#include <vector>

#include "day_ranges.h"
#include "interface_language.h"
#include "timer_settings.h"
#include "unicode_text.h"

namespace {

const char* flag_word(bool on) { return on ? "True" : "False"; }

// What is wrong with a day's working hours; the day, then the range as it was read.
const char* day_ranges_problem(DayRangesError::Kind kind) {
    switch (kind) {
        case DayRangesError::Kind::Unreadable:
            return N_(
                "%sの作業時間帯「%s」が読めません。09:00-12:00 13:00-18:00 のように入力して"
                "ください");
        case DayRangesError::Kind::EndsBeforeStart:
            return N_(
                "%sの作業時間帯「%s」は終わりが始まりより前です。日をまたぐときは "
                "22:00-02:00+1 のように入力してください");
        case DayRangesError::Kind::LongerThanADay:
            return N_("%sの作業時間帯「%s」は24時間より長くなっています");
        case DayRangesError::Kind::Overlaps:
            return N_(
                "%sの作業時間帯「%s」が前の時間帯と重なっています。早い順に、重ならない"
                "ように入力してください");
    }
    return "";
}

// A range as a message shows it: whatever was typed, at most a short word's length.
std::string shown_range(const std::string& range) {
    constexpr std::size_t kShown = 24;
    if (text::code_points(range) <= kShown) return range;
    std::string cut;
    std::size_t i = 0;
    for (std::size_t n = 0; n < kShown; ++n) {
        const std::size_t start = i;
        text::next_code_point(range, i);
        cut.append(range, start, i - start);
    }
    return cut + "…";
}

// The rows of hours and times of day, in the order they appear.
std::string time_errors(const SettingsForm& form, const Translator& texts) {
    std::string lines;
    for (const Setting* s : setting::kAll) {
        if (!s->in_form) continue;
        if (s->type == SettingType::Hours) {
            if (const auto error = parse_day_ranges(form.text(*s)).error) {
                lines += fill(texts.text(day_ranges_problem(error->kind)),
                              {texts.text(s->name), shown_range(error->range)});
                lines += '\n';
            }
        } else if (s->type == SettingType::TimeOfDay && !parse_time_of_day(form.text(*s))) {
            lines += texts.text(s->not_a_number);
            lines += '\n';
        }
    }
    return lines;
}

}  // namespace

std::string SettingsForm::text(const Setting& setting) const {
    // Found by the row's address, not by section and key: a copy of a row would miss its value and
    // give the default.
    const auto found = values_.find(&setting);
    return found != values_.end() ? found->second : setting.fallback;
}

void SettingsForm::set_text(const Setting& setting, std::string text) {
    values_[&setting] = std::move(text);
}

bool SettingsForm::flag(const Setting& setting) const {
    // The "::" picks the free function, which the member of the same name hides. Text it cannot
    // read counts as off.
    return ::flag(text(setting)).value_or(false);
}

void SettingsForm::set_flag(const Setting& setting, bool on) { set_text(setting, flag_word(on)); }

int SettingsForm::choice(const Setting& setting) const {
    // Text that is no number and a number outside 1..choices both end at 1: with three sounds, "4"
    // selects the first.
    const long value = number(text(setting)).value_or(1);
    return value >= 1 && value <= setting.choices ? static_cast<int>(value) : 1;
}

void SettingsForm::set_choice(const Setting& setting, int choice) {
    set_text(setting, std::to_string(choice));
}

SettingsForm read_form(const IniFile& ini) {
    SettingsForm form;
    for (const Setting* s : setting::kAll) {
        if (!s->in_form) continue;
        switch (s->type) {
            case SettingType::Number:
            case SettingType::Text:
            case SettingType::Hours:
            case SettingType::TimeOfDay:
                form.set_text(*s, stored_text(ini, *s));
                break;
            case SettingType::Choice:
                form.set_choice(*s, read_choice(ini, *s));
                break;
            case SettingType::Flag:
                form.set_flag(*s, read_flag(ini, *s));
                break;
            case SettingType::Language: {
                const std::string language = stored_text(ini, *s);
                form.set_text(*s, is_language_setting(language) ? language : s->fallback);
                break;
            }
            case SettingType::Word:
                form.set_text(*s, read_word(ini, *s));
                break;
        }
    }
    return form;
}

std::string validate_form(const SettingsForm& form, const Translator& texts) {
    std::string lines;
    // The numbers in the order they appear, then the texts' lengths.
    for (const Setting* s : setting::kAll) {
        if (!s->in_form || s->type != SettingType::Number) continue;
        const std::string text = form.text(*s);
        if (s->may_be_empty && text.empty()) continue;
        // A run of digits too long for a number is out of range, not "not a number".
        const auto value = number(text);
        // Rows alike are told apart by their names.
        const auto message = [&](const char* source) {
            return s->name != nullptr ? fill(texts.text(source), {texts.text(s->name)})
                                      : texts.text(source);
        };
        if (!text::is_decimal_digits(text)) {
            lines += message(s->not_a_number);
            lines += '\n';
        } else if (!value || *value > s->max || *value < s->min) {
            lines += message(s->out_of_range);
            lines += '\n';
        }
    }
    for (const Setting* s : setting::kAll) {
        if (!s->in_form || s->type != SettingType::Text || s->max_length == 0) continue;
        if (text::code_points(form.text(*s)) > static_cast<std::size_t>(s->max_length))
            lines += texts.text(s->too_long) + '\n';
    }
    return lines + time_errors(form, texts);
}

std::string normalize_end_message(std::string_view message) {
    // "\r\n" has to come before "\r", or that one line break would become two spaces.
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
    // Trimmed after the joining, so "a\r\nb\n" becomes "a b", without a space from the last break.
    return std::string(text::trim(joined));
}

bool store_form(IniFile& ini, const SettingsForm& form) {
    std::vector<std::pair<const Setting*, std::string>> values;
    for (const Setting* s : setting::kAll) {
        if (!s->in_form) continue;
        std::string value = form.text(*s);
        // An option never used stays out of the file.
        if (s->optional && !ini.has(s->section, s->key) && value == s->fallback) continue;
        if (s->type == SettingType::Flag) value = flag_word(form.flag(*s));
        if (s->type == SettingType::Choice) value = std::to_string(form.choice(*s));
        if (s->type == SettingType::Language && !is_language_setting(value)) value = s->fallback;
        if (s->type == SettingType::Word && !is_setting_word(value, *s)) value = s->fallback;
        values.emplace_back(s, std::move(value));
    }
    // A file from before the interface had a language, the presence options, the media players',
    // the break screen or the sounds lacks [ui], [presence], [media], [break_screen] or [sound],
    // and one where an option that may be absent is first used, its section: made as its values
    // are stored.
    const auto new_section = [&ini](const Setting& s) {
        const std::string section = s.section;
        const bool added_later = section == "ui" || section == "presence" || section == "media" ||
                                 section == "break_screen" || section == "sound";
        return (added_later || s.optional) && !ini.has_section(section);
    };
    const auto storable = [&](const Setting& s, const std::string& value) {
        if (!new_section(s)) return ini.storable(s.section, s.key, value);
        IniFile fresh;
        fresh.add_section(s.section);
        return fresh.storable(s.section, s.key, value);
    };
    // Half a save would mix old and new settings; check everything before changing anything.
    for (const auto& [s, value] : values) {
        if (!storable(*s, value)) return false;
    }
    for (const auto& [s, value] : values) {
        if (new_section(*s)) ini.add_section(s->section);
        ini.set(s->section, s->key, value);
    }
    return true;
}
