// The daily goal on the calendar: a day's goal by its weekday, whether its work met it, and the
// streak of days that did. Work is the finished work of the day as the day rules count it
// (day_totals.h): runs cut short never count towards a goal.
#pragma once

#include <functional>

#include "calendar.h"
#include "day_totals.h"
#include "goal_settings.h"

// The goal of a day, in minutes; 0 for none (no goal at all, or a day off).
long goal_on(const GoalSettings& goal, Date day);

// Whether the day's work met its goal; nothing for a day without one.
std::optional<bool> goal_met(const GoalSettings& goal, Date day, long work_minutes);

// Days in a row up to today whose work met their goal. A day without a goal (a day off) is
// passed over: it neither breaks the streak nor counts. A today that has not met its goal yet
// does not break it until it is over. work_on(day) gives a day's work minutes; it is asked of
// today and then of the days before, one at a time, only as far as the streak reaches (and
// never beyond most_days back).
Streak goal_streak(const GoalSettings& goal, Date today, const std::function<long(Date)>& work_on,
                   int most_days);

// Whether the goal was reached by the minutes just added: the day's work was below its goal
// before and is not now.
bool goal_reached_by(const GoalSettings& goal, Date day, long before, long after);
