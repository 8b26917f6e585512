#include "config_repair.h"

#include <sys/stat.h>

#include <cstdio>

#include "atomic_write.h"
#include "interface_language.h"
#include "link_target.h"
#include "timer_settings.h"

namespace {

bool usable(const std::string& value, const Setting& setting) {
    switch (setting.type) {
        case SettingType::Number:
        case SettingType::Choice:
            if (setting.may_be_empty && value.empty()) return true;
            // Out of its range it stays, for the settings window to show and ask about.
            return number(value).has_value() && (!setting.positive || *number(value) > 0);
        case SettingType::Flag:
            return flag(value).has_value();
        case SettingType::Text:
        case SettingType::Hours:
        case SettingType::TimeOfDay:
            // As typed, for the settings window to show and ask about: a row of hours that
            // cannot be read holds nothing back (timer_settings.h).
            return true;
        case SettingType::Language:
            return is_language_setting(value);
        case SettingType::Word:
            return is_setting_word(value, setting);
    }
    return true;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool repair_settings(IniFile& ini) {
    bool changed = false;
    // A new file lists every option; one that was there gains none that may be absent (missing,
    // it holds its default), so that it stays as it was until the option is used.
    const bool fresh = ini.sections().empty();
    for (const Setting* s : setting::kAll) {
        if (s->optional && !fresh && !ini.has(s->section, s->key)) continue;
        if (!ini.has_section(s->section)) {
            ini.add_section(s->section);
            changed = true;
        }
        if (!ini.has(s->section, s->key) || !usable(ini.get(s->section, s->key), *s)) {
            ini.set(s->section, s->key, s->fallback);
            changed = true;
        }
    }
    return changed;
}

ConfigStartup prepare_config(const std::string& path, const std::string& stamp) {
    remove_stale_temporaries(path);
    ConfigStartup result;
    result.path = path;
    result.ini.load(path);
    const LoadStatus status = result.ini.load_status();
    result.status = status;
    result.created = status == LoadStatus::Missing;

    if (result.left_alone()) {
        // It may be the user's (a folder, a pipe another program feeds, a huge file put there by
        // mistake): nothing here is entitled to move or replace it.
        repair_settings(result.ini);
        return result;
    }

    if (status == LoadStatus::NotUtf8 || status == LoadStatus::Unreadable) {
        // Through a link, the file it points at is moved, so that the link stays and the
        // repaired file is written where it pointed.
        const std::string broken = final_link_target(path).value_or(path);
        std::string aside = broken + ".broken-" + stamp;
        for (int n = 2; file_exists(aside); ++n)
            aside = broken + ".broken-" + stamp + "-" + std::to_string(n);
        if (std::rename(broken.c_str(), aside.c_str()) == 0) {
            result.set_aside_path = aside;
        } else {
            result.set_aside_failed = true;
        }
    }

    const bool changed = repair_settings(result.ini) || !result.set_aside_path.empty();
    // Never write over a file that could not be moved aside: it may be the user's only copy.
    if (changed && !result.set_aside_failed) result.write_failed = !result.ini.write(path);
    return result;
}
