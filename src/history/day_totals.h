// What the runs add up to on the local calendar. Minutes count on the local day they were spent:
// a run across midnight shares its minutes between the days in proportion to the time it ran on
// each side. The run itself (run counts, streaks) counts on the day it started. Work is preset 1,
// breaks are presets 2 and 3; runs of unknown preset are added up apart and never count as work.
// Runs cut short (FinishedRun::cut_short) follow the same day rules and are added up apart too.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "calendar.h"
#include "finished_run.h"
#include "local_zone.h"

struct Totals {
    long work_minutes = 0;
    long break_minutes = 0;
    long unknown_minutes = 0;
    long work_runs = 0;
    // Breaks by how they ended, on the day they started, and the postpones of the work runs
    // that started that day.
    long breaks_taken = 0;
    long breaks_skipped = 0;  // emergency exits included
    long emergency_exits = 0;
    long postpones = 0;
    // Work stopped before its end (another start, the window closing), apart from the finished
    // runs above: their count on the day they started, their minutes as they really ran.
    long cut_short_work_runs = 0;
    long cut_short_work_minutes = 0;
    // The breaks again, as they were really taken: those that ran at least a minute and ended
    // early (skipped, the emergency exit, another start), those not taken at all (skipped or
    // left within their first minute); the minutes of the breaks cut short by another start, and
    // those that breaks ended through the break screen did not run of what they were started for.
    long breaks_ended_early = 0;
    long breaks_not_taken = 0;
    long cut_short_break_minutes = 0;
    long break_minutes_unused = 0;

    // The minutes every break really ran.
    long break_minutes_ran() const {
        return break_minutes - break_minutes_unused + cut_short_break_minutes;
    }

    Totals& operator+=(const Totals& o);
    bool operator==(const Totals& o) const;
};

struct DayTotals {
    Date day;
    Totals totals;
};

struct MonthTotals {
    Date first_day;  // the 1st of the month
    Totals totals;
};

// Days in a row, up to today, each with at least one work run. A today without a work run yet
// does not break it: the count then ends yesterday, until today is over.
struct Streak {
    int days = 0;
    bool includes_today = false;
};

struct Summary {
    Totals today;
    Totals week;   // Monday to today (the ISO week)
    Totals month;  // the 1st to today
    Streak streak;
};

// The run's minutes by local day, oldest first, days with no minutes left out; the parts always
// add up to the run's minutes. Day boundaries come from zone when it agrees with the offsets the
// run recorded at both ends (so a day of 23 or 25 hours, or clocks changed at midnight, split at
// the real midnight); otherwise, as for a run recorded in another zone, from the start's offset.
// A run whose end is not after its start, or that seems to span more than a week (the clock was
// changed while it ran), counts wholly on its start day.
std::vector<std::pair<Date, long>> minutes_by_day(const FinishedRun& run, const LocalZone& zone);

// One entry per day of [first, last], oldest first; days without runs hold zeros.
std::vector<DayTotals> totals_by_day(const std::vector<FinishedRun>& runs, Date first, Date last,
                                     const LocalZone& zone);
// Adds the runs to days, which hold consecutive days oldest first (as totals_by_day gives them):
// a long span counted a few runs at a time without a second list of its days.
void add_to_days(std::vector<DayTotals>& days, const std::vector<FinishedRun>& runs,
                 const LocalZone& zone);

// Every day from the first the runs reach to today (or to the last day holding minutes, when a
// clock set ahead recorded runs after today); none without runs. Days more than 100 years before
// or a year after today (a clock far off) are left out: never millions of rows.
std::vector<DayTotals> every_day(const std::vector<FinishedRun>& runs, Date today,
                                 const LocalZone& zone);
// The days every_day gives for runs that start no earlier than earliest and reach no later than
// latest (local seconds): [first, last].
std::pair<Date, Date> every_day_span(std::int64_t earliest, std::int64_t latest, Date today);

// Oldest first by start, runs that started together in the order they came.
void sort_by_start(std::vector<FinishedRun>& runs);

// The days grouped by calendar month, oldest first.
std::vector<MonthTotals> totals_by_month(const std::vector<DayTotals>& days);

// The sum over the days of [from, to] that days holds.
Totals total_between(const std::vector<DayTotals>& days, Date from, Date to);

// next gives the start days of work runs, newest first (repeats allowed), and nothing at the end;
// it is only asked as far as the streak reaches.
Streak streak_until(Date today, const std::function<std::optional<Date>()>& next);
