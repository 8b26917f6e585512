#include "config_repair.h"

#include <sys/stat.h>

#include <cstdio>

#include "atomic_write.h"
#include "interface_language.h"
#include "link_target.h"

namespace {

enum class Rule {
    Number,          // must spell a number
    PositiveNumber,  // must spell a number above 0
    Flag,
    Text,
    Language,  // auto, ja or en
};

struct Default {
    const char* section;
    const char* key;
    const char* value;
    Rule rule;
};

// In the order a fresh file lists them.
constexpr Default kDefaults[] = {
    {"button", "btn1_time", "25", Rule::Number},
    {"button", "btn2_time", "5", Rule::Number},
    {"button", "btn3_time", "15", Rule::Number},
    {"timer", "end_type", "1", Rule::Number},
    {"timer", "sound", "1", Rule::Number},
    {"timer", "short_alt", "True", Rule::Flag},
    {"timer", "short_ctrl", "True", Rule::Flag},
    {"timer", "short_shift", "False", Rule::Flag},
    {"timer", "short_windows", "False", Rule::Flag},
    {"timer", "end_message", kDefaultEndMessage, Rule::Text},
    {"timer_log", "max", "200", Rule::PositiveNumber},
    {"timer_log", "current", "1", Rule::PositiveNumber},
    {"cycle", "long_break_every", "4", Rule::Number},
    {"cycle", "auto_start_breaks", "False", Rule::Flag},
    {"cycle", "auto_start_work", "False", Rule::Flag},
    {"cycle", "pause_on_lock", "False", Rule::Flag},
    {"cycle", "notify", "True", Rule::Flag},
    {"ui", "language", "auto", Rule::Language},
};

bool usable(const std::string& value, Rule rule) {
    switch (rule) {
        case Rule::Number:
            return number(value).has_value();
        case Rule::PositiveNumber:
            return number(value).value_or(0) > 0;
        case Rule::Flag:
            return flag(value).has_value();
        case Rule::Text:
            return true;
        case Rule::Language:
            return is_language_setting(value);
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
    for (const auto& d : kDefaults) {
        if (!ini.has_section(d.section)) {
            ini.add_section(d.section);
            changed = true;
        }
        if (!ini.has(d.section, d.key) || !usable(ini.get(d.section, d.key), d.rule)) {
            ini.set(d.section, d.key, d.value);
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
