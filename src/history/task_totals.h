// What the work runs add up to for each task: the statistics window's table and the export. Work
// is preset 1 alone, as in the day totals; breaks and runs of unknown preset count for no task.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "calendar.h"
#include "finished_run.h"
#include "local_zone.h"

struct TaskTotals {
    std::string task;  // empty: the work runs without a task, as one row
    long work_minutes = 0;
    long work_runs = 0;

    bool operator==(const TaskTotals& o) const {
        return task == o.task && work_minutes == o.work_minutes && work_runs == o.work_runs;
    }
};

// The days [first, last] as the day rules count them (day_totals.h): a work run's minutes on
// those days, the run itself when it started on one of them. The most work first (then fewer
// runs, then the task's text), the runs without a task last; a task with nothing on those days is
// left out.
std::vector<TaskTotals> totals_by_task(const std::vector<FinishedRun>& runs, Date first, Date last,
                                       const LocalZone& zone);

// Every work run, whole, in the same order.
std::vector<TaskTotals> every_task(const std::vector<FinishedRun>& runs);

// every_task of runs handed in one at a time, as they are read: only the tasks are held.
class EveryTask {
public:
    void add(const FinishedRun& run);
    std::vector<TaskTotals> totals() const;

private:
    std::map<std::string, TaskTotals> by_task_;
};
