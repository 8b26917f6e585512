// The year at a glance: its days and the hours of its weeks, from the runs that reach into it.
#include "history_connection.h"
#include "history_store.h"

Result<YearTotals> HistoryStore::year_between(Date first, Date last) {
    return impl_->guarded([&]() -> Result<YearTotals> {
        if (last < first) return YearTotals{};
        // One query through the index of the runs' last times, for both: a year is a few
        // thousand runs.
        const std::vector<FinishedRun> runs = impl_->runs_touching(first, last);
        return YearTotals{totals_by_day(runs, first, last, impl_->zone),
                          week_hours(runs, first, last, impl_->zone)};
    });
}
