/*
 * Reads the daily goal and each weekday's own from settings, dropping numbers outside their row's
 * limits.
 */
#include "goal_settings.h"

#include "timer_settings.h"

namespace {

std::optional<long> in_range(const IniFile& ini, const Setting& row) {
    const auto value = number(stored_text(ini, row));
    if (!value || *value < row.min || *value > row.max) return std::nullopt;
    return *value;
}

}  // namespace

GoalSettings goal_settings(const IniFile& ini) {
    GoalSettings goal;
    goal.work_minutes = in_range(ini, setting::kGoalMinutes).value_or(0);
    // An empty result is kept apart from 0: empty falls back to work_minutes, 0 means a day off.
    for (std::size_t day = 0; day < goal.weekdays.size(); ++day)
        goal.weekdays[day] = in_range(ini, *setting::kWeekGoals[day]);
    return goal;
}

GoalSettings goal_settings_on_disk(const std::string& path) {
    IniFile ini;
    ini.load(path);
    return goal_settings(ini);
}
