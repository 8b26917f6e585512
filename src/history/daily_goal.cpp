/*
 * Compares a day's work minutes with the goal of its weekday, and walks back from today to count
 * the days that met theirs. goal_streak relies on the empty result of goal_met to tell a day
 * without a goal from one that missed it.
 */
#include "daily_goal.h"

long goal_on(const GoalSettings& goal, Date day) { return goal.on_weekday(day.iso_weekday()); }

std::optional<bool> goal_met(const GoalSettings& goal, Date day, long work_minutes) {
    const long minutes = goal_on(goal, day);
    if (minutes <= 0) return std::nullopt;
    return work_minutes >= minutes;
}

Streak goal_streak(const GoalSettings& goal, Date today, const std::function<long(Date)>& work_on,
                   int most_days) {
    Streak streak;
    // Without a goal on any weekday every day would be passed over, back to the first.
    if (!goal.any()) return streak;
    // Both ends are included: most_days of 30 looks at up to 31 days.
    for (int back = 0; back <= most_days; ++back) {
        const Date day = today.plus_days(-back);
        const auto met = goal_met(goal, day, work_on(day));
        if (!met) continue;
        if (!*met) {
            if (back == 0) continue;  // today is not over yet
            break;
        }
        ++streak.days;
        if (back == 0) streak.includes_today = true;
    }
    return streak;
}

bool goal_reached_by(const GoalSettings& goal, Date day, long before, long after) {
    const long minutes = goal_on(goal, day);
    // With a goal of 120, going from 110 to 125 is true, from 125 to 150 false.
    return minutes > 0 && before < minutes && after >= minutes;
}
