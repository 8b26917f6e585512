// The [goal] section, read: the work a day is to reach, and the weekdays that differ from it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ini_file.h"

struct GoalSettings {
    long work_minutes = 0;  // every day's goal; 0: none
    // Monday first: a weekday's own goal, 0 for a day off; nothing: work_minutes.
    std::array<std::optional<long>, 7> weekdays{};

    // The goal of a weekday (1 Monday .. 7 Sunday) in minutes; 0 for none (a day off).
    long on_weekday(int iso_weekday) const {
        if (iso_weekday < 1 || iso_weekday > 7) return 0;
        return weekdays[static_cast<std::size_t>(iso_weekday - 1)].value_or(work_minutes);
    }
    bool operator==(const GoalSettings& o) const {
        return work_minutes == o.work_minutes && weekdays == o.weekdays;
    }
    bool operator!=(const GoalSettings& o) const { return !(*this == o); }
    // Whether any day has a goal.
    bool any() const {
        for (int day = 1; day <= 7; ++day) {
            if (on_weekday(day) > 0) return true;
        }
        return false;
    }
};

// A number outside its row's range (a hand-edited file) reads as the row's default: no goal for
// every day, the goal of every day for a weekday.
GoalSettings goal_settings(const IniFile& ini);
// The same of the file at path as it is on disk (config.ini read by a window or an export that
// holds no settings of its own); no goal where it cannot be read.
GoalSettings goal_settings_on_disk(const std::string& path);
