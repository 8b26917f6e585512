/*
 * Splits runs over local days and adds them into daily totals, from which month and range sums are
 * made. every_day chooses the span, totals_by_day lays out its zeroed days, and add_to_days puts
 * each run's count on its start day and its minutes where minutes_by_day says. Days are found by
 * subtraction from the first, so the list must have no gaps. Streaks are counted apart, from start
 * days drawn one at a time.
 */
#include "day_totals.h"

#include <algorithm>

namespace {

// Longer than any real pause over a night or a weekend; beyond it the clock must have jumped.
constexpr std::int64_t kLongestSpreadDays = 7;

// The instant in [after, until] where day begins.
std::int64_t day_boundary(const FinishedRun& run, Date day, std::int64_t after, bool zone_agrees,
                          const LocalZone& zone) {
    // Otherwise the start's offset turns local midnight into UTC: with an offset of 7200 the day
    // begins at 22:00 UTC. The clamp keeps boundaries in order and inside the run.
    if (zone_agrees) return zone.day_start_between(day, after, run.end.utc);
    return std::clamp(day.local_midnight() - run.start.offset, after, run.end.utc);
}

// A break that ran less than this was not taken at all.
constexpr std::int64_t kTakenAfterSeconds = 60;

// Also false for an unknown preset, so false alone does not mean a break; callers test preset
// first.
bool is_work(const FinishedRun& run) { return run.preset && facts_of(*run.preset).work; }

long* category(Totals& totals, const FinishedRun& run) {
    // Comes first so that an unknown run goes here even when it was cut short.
    if (!run.preset) return &totals.unknown_minutes;
    if (run.cut_short != CutShort::None)
        return is_work(run) ? &totals.cut_short_work_minutes : &totals.cut_short_break_minutes;
    return is_work(run) ? &totals.work_minutes : &totals.break_minutes;
}

// A break ended through the break screen keeps the minutes it was started for; it really ran
// from its start to its end.
FinishedRun as_it_ran(const FinishedRun& run) {
    FinishedRun ran = run;
    const std::int64_t span = std::max<std::int64_t>(0, run.end.utc - run.start.utc);
    // Rounds to the nearest minute: 89 seconds give 1, 90 give 2. The cap at run.minutes keeps a
    // break that overran from showing more than it was started for.
    ran.minutes = std::min(run.minutes, static_cast<long>((span + 30) / 60));
    return ran;
}

void count_break(Totals& totals, const FinishedRun& run) {
    // A break cut short counts as ended early however briefly it ran; the one-minute test is only
    // for breaks ended through the screen.
    if (run.cut_short != CutShort::None) {
        ++totals.breaks_ended_early;
    } else if (run.ending == BreakEnding::Whole) {
        ++totals.breaks_taken;
    } else {
        ++totals.breaks_skipped;
        if (run.ending == BreakEnding::EmergencyExit) ++totals.emergency_exits;
        // A skipped break of 59 seconds was not taken, one of 60 ended early. Either way it is
        // also in breaks_skipped.
        if (run.end.utc - run.start.utc < kTakenAfterSeconds) {
            ++totals.breaks_not_taken;
        } else {
            ++totals.breaks_ended_early;
        }
    }
}

// Needs a known preset, since anything that is not work is counted as a break. Postpones of work
// cut short are not added.
void count_run(Totals& totals, const FinishedRun& run) {
    if (run.cut_short != CutShort::None && is_work(run)) {
        ++totals.cut_short_work_runs;
    } else if (is_work(run)) {
        ++totals.work_runs;
        totals.postpones += run.postponed;
    } else {
        count_break(totals, run);
    }
}

}  // namespace

// A new field of Totals must be added here and in operator==, or sums drop it and comparisons
// overlook it.
Totals& Totals::operator+=(const Totals& o) {
    work_minutes += o.work_minutes;
    break_minutes += o.break_minutes;
    unknown_minutes += o.unknown_minutes;
    work_runs += o.work_runs;
    breaks_taken += o.breaks_taken;
    breaks_skipped += o.breaks_skipped;
    emergency_exits += o.emergency_exits;
    postpones += o.postpones;
    cut_short_work_runs += o.cut_short_work_runs;
    cut_short_work_minutes += o.cut_short_work_minutes;
    breaks_ended_early += o.breaks_ended_early;
    breaks_not_taken += o.breaks_not_taken;
    cut_short_break_minutes += o.cut_short_break_minutes;
    break_minutes_unused += o.break_minutes_unused;
    return *this;
}

bool Totals::operator==(const Totals& o) const {
    return work_minutes == o.work_minutes && break_minutes == o.break_minutes &&
           unknown_minutes == o.unknown_minutes && work_runs == o.work_runs &&
           breaks_taken == o.breaks_taken && breaks_skipped == o.breaks_skipped &&
           emergency_exits == o.emergency_exits && postpones == o.postpones &&
           cut_short_work_runs == o.cut_short_work_runs &&
           cut_short_work_minutes == o.cut_short_work_minutes &&
           breaks_ended_early == o.breaks_ended_early && breaks_not_taken == o.breaks_not_taken &&
           cut_short_break_minutes == o.cut_short_break_minutes &&
           break_minutes_unused == o.break_minutes_unused;
}

std::vector<std::pair<Date, long>> minutes_by_day(const FinishedRun& run, const LocalZone& zone) {
    const Date first = run.start.date();
    const Date last = run.end.date();
    const std::int64_t span = run.end.utc - run.start.utc;
    if (span <= 0 || last <= first || last.days() - first.days() > kLongestSpreadDays) {
        if (run.minutes == 0) return {};
        return {{first, run.minutes}};
    }
    // Both ends must agree: a zone that matches only one would put midnight at an instant the
    // run's own clock did not show.
    const bool zone_agrees = zone.offset_at(run.start.utc) == run.start.offset &&
                             zone.offset_at(run.end.utc) == run.end.offset;

    // Rounding the running sum rather than each part keeps the parts adding up to the whole.
    const auto share = [&](std::int64_t elapsed) {
        // Rounds half up. For 25 minutes over 1500 seconds with midnight after 700, the running
        // share is 12, so the days get 12 and 13.
        return static_cast<long>((2 * run.minutes * elapsed + span) / (2 * span));
    };
    std::vector<std::pair<Date, long>> parts;
    std::int64_t boundary = run.start.utc;
    long given = 0;
    for (Date day = first; day <= last; day = day.plus_days(1)) {
        // The last day ends at the run's own end, where the share is all of run.minutes, so no
        // minute is lost.
        const std::int64_t next =
            day == last ? run.end.utc
                        : day_boundary(run, day.plus_days(1), boundary, zone_agrees, zone);
        const long upto = share(next - run.start.utc);
        if (upto > given) parts.emplace_back(day, upto - given);
        given = upto;
        boundary = next;
    }
    return parts;
}

std::vector<DayTotals> totals_by_day(const std::vector<FinishedRun>& runs, Date first, Date last,
                                     const LocalZone& zone) {
    std::vector<DayTotals> days;
    // Tested before reserve, where a negative count would turn into a huge size.
    if (last < first) return days;
    days.reserve(static_cast<std::size_t>(last.days() - first.days() + 1));
    for (Date day = first; day <= last; day = day.plus_days(1)) days.push_back({day, {}});
    add_to_days(days, runs, zone);
    return days;
}

void add_to_days(std::vector<DayTotals>& days, const std::vector<FinishedRun>& runs,
                 const LocalZone& zone) {
    if (days.empty()) return;
    const Date first = days.front().day;
    const Date last = days.back().day;
    const auto in_range = [&](Date day) { return first <= day && day <= last; };
    const auto slot = [&](Date day) -> Totals& {
        return days[static_cast<std::size_t>(day.days() - first.days())].totals;
    };
    for (const FinishedRun& run : runs) {
        const Date started = run.start.date();
        // Only the count depends on the start day: a run begun the evening before the first day
        // still adds its minutes after midnight below.
        if (run.preset && in_range(started)) count_run(slot(started), run);
        for (const auto& [day, minutes] : minutes_by_day(run, zone)) {
            if (in_range(day)) *category(slot(day), run) += minutes;
        }
        // A break ended through the screen: what it did not run of its minutes, day by day.
        if (run.preset && !is_work(run) && run.cut_short == CutShort::None &&
            run.ending != BreakEnding::Whole) {
            // Planned minutes are added and those really run taken off, each split at the same
            // midnights. A 15-minute break left after 4 minutes leaves 11 unused.
            for (const auto& [day, minutes] : minutes_by_day(run, zone)) {
                if (in_range(day)) slot(day).break_minutes_unused += minutes;
            }
            for (const auto& [day, minutes] : minutes_by_day(as_it_ran(run), zone)) {
                if (in_range(day)) slot(day).break_minutes_unused -= minutes;
            }
        }
    }
}

std::vector<DayTotals> every_day(const std::vector<FinishedRun>& runs, Date today,
                                 const LocalZone& zone) {
    if (runs.empty()) return {};
    std::int64_t earliest = runs.front().start.local();
    std::int64_t latest = earliest;
    for (const FinishedRun& run : runs) {
        earliest = std::min(earliest, run.start.local());
        // Starts are included as well as ends, because a clock set back can put an end before its
        // start.
        latest = std::max({latest, run.start.local(), run.end.local()});
    }
    const auto [first, last] = every_day_span(earliest, latest, today);
    return totals_by_day(runs, first, last, zone);
}

std::pair<Date, Date> every_day_span(std::int64_t earliest, std::int64_t latest, Date today) {
    constexpr int kDaysPast = 100 * 366;
    constexpr int kDaysAhead = 366;
    // Bounds a far-off clock to 36600 days back; the clamp below holds the end between today and
    // 366 days ahead.
    const Date first = std::max(Date::of_local_seconds(earliest), today.plus_days(-kDaysPast));
    const Date last =
        std::clamp(Date::of_local_seconds(latest), today, today.plus_days(kDaysAhead));
    // When all runs lie after today, the span still begins today.
    return {std::min(first, today), last};
}

void sort_by_start(std::vector<FinishedRun>& runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const FinishedRun& a, const FinishedRun& b) {
        return a.start.utc < b.start.utc;
    });
}

std::vector<MonthTotals> totals_by_month(const std::vector<DayTotals>& days) {
    std::vector<MonthTotals> months;
    for (const DayTotals& d : days) {
        const Date month = d.day.month_start();
        // Compares only with the month added last, so days must come in order; otherwise a month
        // would appear twice.
        if (months.empty() || months.back().first_day != month) months.push_back({month, {}});
        months.back().totals += d.totals;
    }
    return months;
}

Totals total_between(const std::vector<DayTotals>& days, Date from, Date to) {
    Totals sum;
    for (const DayTotals& d : days) {
        if (from <= d.day && d.day <= to) sum += d.totals;
    }
    return sum;
}

Streak streak_until(Date today, const std::function<std::optional<Date>()>& next) {
    Streak streak;
    std::optional<Date> day = next();
    while (day && *day > today) day = next();  // runs dated after today (a clock set ahead)
    if (!day) return streak;
    streak.includes_today = *day == today;
    // Without a run today the count may begin yesterday; if the newest run is older still, the
    // loop never starts and the streak is 0.
    Date expected = streak.includes_today ? today : today.plus_days(-1);
    while (day && *day == expected) {
        ++streak.days;
        // Moving expected back first lets the inner loop pass over repeats of the day just
        // counted. With today the 10th, starts on 10, 10, 9 and 7 give 2 days, and the gap at 8
        // ends it.
        expected = expected.plus_days(-1);
        while (day && *day > expected) day = next();
    }
    return streak;
}
