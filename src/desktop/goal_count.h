// Today's progress towards the daily goal, as the panel's menu and the notification at the end of
// work say it; counted by whoever puts the timer together, from what it has at hand.
#pragma once

#include <optional>

#include "goal_text.h"
#include "period_run.h"

class GoalCount {
public:
    virtual ~GoalCount() = default;
    // As it stands now; nothing while today has no goal.
    virtual std::optional<GoalProgress> today() = 0;
    // With the work run that just ended counted: reached_now on the first end of the day that
    // brings it to its goal, and on no other.
    virtual std::optional<GoalProgress> after(const PeriodRun& ended) = 0;
};
