/*
 * Formats a run for the log; one without an end repeats its start.
 */
#include "period_run.h"

#include "time_text.h"

std::string log_entry(const PeriodRun& run) {
    return std::to_string(run.minutes) + "分," + local_time_text(run.started_at) + "," +
           local_time_text(run.ends_at.value_or(run.started_at));
}
