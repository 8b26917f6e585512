#include "todays_goal.h"

#include <algorithm>
#include <map>

#include "daily_goal.h"
#include "day_totals.h"
#include "goal_settings.h"
#include "ring_entry.h"

TodaysGoal::TodaysGoal(const IniFile& settings, const LocalZone& zone)
    : settings_(settings), zone_(zone) {}

long TodaysGoal::work_on(Date day, std::optional<std::int64_t> without) const {
    // A run is known by the second it started, as the history knows the log's: the one ended
    // here is the whole of it (one carried on replaces its first part).
    std::map<std::int64_t, FinishedRun> runs;
    for (const auto& [times, held] :
         read_log(settings_.log_entries(), preset_minutes_of(settings_), zone_).runs) {
        for (const FinishedRun& run : held) runs[run.start.utc] = run;
    }
    for (const FinishedRun& run : ended_) runs[run.start.utc] = run;
    if (without) runs.erase(*without);
    std::vector<FinishedRun> listed;
    listed.reserve(runs.size());
    for (const auto& [start, run] : runs) listed.push_back(run);
    return totals_by_day(listed, day, day, zone_).front().totals.work_minutes;
}

std::optional<GoalProgress> TodaysGoal::today(Instant now) const {
    const Date day = zone_.today(now);
    const long goal = goal_on(goal_settings(settings_), day);
    if (goal <= 0) return std::nullopt;
    return GoalProgress{work_on(day, std::nullopt), goal, false};
}

std::optional<GoalProgress> TodaysGoal::after(const FinishedRun& run, Instant now) {
    if (run.preset != Preset::Work || run.cut_short != CutShort::None) return today(now);
    // Only today's runs and yesterday's last count; older ones are of no use here.
    const Date day = zone_.today(now);
    ended_.erase(std::remove_if(ended_.begin(), ended_.end(),
                                [&](const FinishedRun& held) {
                                    return held.start.utc == run.start.utc ||
                                           held.end.date() < day.plus_days(-1);
                                }),
                 ended_.end());
    ended_.push_back(run);
    std::optional<GoalProgress> progress = today(now);
    if (!progress) return progress;
    const long before = work_on(day, run.start.utc);
    progress->reached_now = reached_on_ != day &&
                            goal_reached_by(goal_settings(settings_), day, before, progress->done);
    if (progress->reached_now) reached_on_ = day;
    return progress;
}
