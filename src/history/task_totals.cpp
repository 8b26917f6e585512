/*
 * Adds up work runs into one row per task text, either only the part within a range of days or
 * each run whole. Both ways gather their rows in a map keyed by the text, which in_order then
 * turns into the sorted list. Runs with no preset, or with one that is not work, are left out.
 */
#include "task_totals.h"

#include <algorithm>
#include <map>

#include "day_totals.h"

namespace {

bool is_work(const FinishedRun& run) { return run.preset && facts_of(*run.preset).work; }

std::vector<TaskTotals> in_order(const std::map<std::string, TaskTotals>& by_task) {
    std::vector<TaskTotals> rows;
    rows.reserve(by_task.size());
    for (const auto& [task, totals] : by_task) {
        if (totals.work_minutes != 0 || totals.work_runs != 0) rows.push_back(totals);
    }
    // The map gave them by text already: a stable sort keeps that among equals.
    std::stable_sort(rows.begin(), rows.end(), [](const TaskTotals& a, const TaskTotals& b) {
        // The row without a task goes last, whatever its minutes. With A at 50 minutes in 2 runs,
        // B at 50 in 3 and no task at 200, the order is B, A, no task.
        if (a.task.empty() != b.task.empty()) return b.task.empty();
        if (a.work_minutes != b.work_minutes) return a.work_minutes > b.work_minutes;
        return a.work_runs > b.work_runs;
    });
    return rows;
}

TaskTotals& row_of(std::map<std::string, TaskTotals>& by_task, const std::string& task) {
    TaskTotals& row = by_task[task];
    row.task = task;
    return row;
}

}  // namespace

std::vector<TaskTotals> totals_by_task(const std::vector<FinishedRun>& runs, Date first, Date last,
                                       const LocalZone& zone) {
    std::map<std::string, TaskTotals> by_task;
    const auto in_range = [&](Date day) { return first <= day && day <= last; };
    for (const FinishedRun& run : runs) {
        if (!is_work(run)) continue;
        long minutes = 0;
        for (const auto& [day, part] : minutes_by_day(run, zone)) {
            if (in_range(day)) minutes += part;
        }
        const bool started_here = in_range(run.start.date());
        // Checked before row_of, which would create the row. A run begun before first with 15
        // minutes inside the range adds those minutes but no run; one begun inside with 0 minutes
        // still counts as a run.
        if (minutes == 0 && !started_here) continue;
        TaskTotals& row = row_of(by_task, run.task);
        row.work_minutes += minutes;
        if (started_here) ++row.work_runs;
    }
    return in_order(by_task);
}

std::vector<TaskTotals> every_task(const std::vector<FinishedRun>& runs) {
    EveryTask every;
    for (const FinishedRun& run : runs) every.add(run);
    return every.totals();
}

void EveryTask::add(const FinishedRun& run) {
    if (!is_work(run)) return;
    TaskTotals& row = row_of(by_task_, run.task);
    row.work_minutes += run.minutes;
    ++row.work_runs;
}

std::vector<TaskTotals> EveryTask::totals() const { return in_order(by_task_); }
