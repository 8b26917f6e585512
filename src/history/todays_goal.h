// Today's progress towards the daily goal for the panel and the notification, counted without
// the history: from the log in config.ini (its last runs, with their times) and the work runs
// the session ended since the timer started, on the history's day rules. The history is opened
// only when a run is recorded or a window wants it, never at start-up, and the panel's menu is
// made at start-up: it cannot wait for SQLite. The log holds every run of a day unless its size
// is set below a day's runs, and the runs ended here stand in for those it has let go.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "calendar.h"
#include "finished_run.h"
#include "goal_text.h"
#include "ini_file.h"
#include "local_zone.h"

class TodaysGoal {
public:
    using Instant = std::chrono::system_clock::time_point;

    // settings and zone must outlive it.
    TodaysGoal(const IniFile& settings, const LocalZone& zone);

    // As it stands at now; nothing while that day has no goal.
    std::optional<GoalProgress> today(Instant now) const;
    // With a run that just ended counted (a work run; its start names it, so one carried on
    // replaces its first part): reached_now on the first end of the day that brings the day's
    // work to its goal, and on no other.
    std::optional<GoalProgress> after(const FinishedRun& ended, Instant now);

private:
    // The day's finished work in minutes, leaving out the run that started at without (UTC
    // seconds) when given.
    long work_on(Date day, std::optional<std::int64_t> without) const;

    const IniFile& settings_;
    const LocalZone& zone_;
    std::vector<FinishedRun> ended_;  // the work runs ended here, today's and yesterday's
    std::optional<Date> reached_on_;  // the day the goal was said reached
};
