// The history as CSV text (RFC 4180: UTF-8, CRLF after every row, a header row, fields quoted
// where they must be), to print or save. Plain rows a spreadsheet reads as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "day_totals.h"
#include "finished_run.h"
#include "goal_settings.h"
#include "task_totals.h"

// One field: as it is, or in double quotes (inner quotes doubled) when it holds a comma, a
// double quote or a line break. Spaces belong to the field and need no quotes.
std::string csv_field(std::string_view text);

// "start,end,minutes,preset,task,ending,postponed", then one row per run in the order given (the
// history gives them oldest first): times as local ISO 8601 with the offset the run recorded
// (2026-12-15T09:00:00+09:00), the preset as 1, 2, 3 or empty when unknown, the task as the user
// typed it (a leading = or @ included: it is the user's text, not a formula) or empty for none,
// a break's ending (taken, skipped, emergency-exit; empty for work) and the work's postpones.
std::string runs_csv(const std::vector<FinishedRun>& runs);

// "date,work_minutes,break_minutes,work_runs,breaks_taken,breaks_skipped,postpones,
// cut_short_runs,cut_short_minutes,goal_met", then one row per day given
// (2026-12-15,125,30,5,4,1,2,1,12,1). Minutes of unknown preset are in neither column; the
// emergency exits are among the skipped breaks. The work runs cut short, and the minutes they
// ran, are in none of the columns before theirs; goal_met is 1 or 0 for a day the goal (as it
// is set now) asks work of, empty for one without a goal.
std::string days_csv(const std::vector<DayTotals>& days, const GoalSettings& goal = {});

// "task,work_minutes,work_runs", then one row per task given (資料作成,125,5); the runs without a
// task with an empty task field.
std::string tasks_csv(const std::vector<TaskTotals>& tasks);

// 2026-12-15T09:00:00+09:00. An offset that is not whole minutes (local mean time of old
// records) is cut to whole minutes, and the time shown with it, so the text names the same
// instant.
std::string iso_local_time(const Instant& instant);
