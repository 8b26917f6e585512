// The daily goal as the desktop's views ask for it: TodaysGoal on the wall clock, given the runs
// the session ends as the history would record them.
#pragma once

#include <chrono>

#include "goal_count.h"
#include "todays_goal.h"

class DesktopGoal : public GoalCount {
public:
    // settings and zone must outlive it.
    DesktopGoal(const IniFile& settings, const LocalZone& zone)
        : goal_(settings, zone), zone_(zone) {}

    std::optional<GoalProgress> today() override {
        return goal_.today(std::chrono::system_clock::now());
    }
    std::optional<GoalProgress> after(const PeriodRun& ended) override {
        FinishedRun run;
        run.start = zone_.at(ended.started_at);
        run.end = zone_.at(ended.ends_at.value_or(ended.started_at));
        run.minutes = ended.minutes;
        run.preset = ended.preset;
        return goal_.after(run, std::chrono::system_clock::now());
    }

private:
    TodaysGoal goal_;
    const LocalZone& zone_;
};
