// The daily goal in the history: the streak of days that met it, read back a few weeks at a time
// only as far as it reaches.
#include <map>

#include "daily_goal.h"
#include "history_connection.h"
#include "history_store.h"

namespace {

// Days read at once: a streak of a month or two takes one or two queries.
constexpr int kDaysAtOnce = 42;
// Far enough back for any streak a person keeps.
constexpr int kMostDaysBack = 100 * 366;

}  // namespace

Result<Streak> HistoryStore::goal_streak(Date today, const GoalSettings& goal) {
    return impl_->guarded([&]() -> Result<Streak> {
        std::map<Date, long> work;
        const auto work_on = [&](Date day) {
            if (work.find(day) == work.end()) {
                for (const DayTotals& d : impl_->days_between(day.plus_days(1 - kDaysAtOnce), day))
                    work[d.day] = d.totals.work_minutes;
            }
            return work[day];
        };
        return ::goal_streak(goal, today, work_on, kMostDaysBack);
    });
}
