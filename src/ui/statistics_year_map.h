// The year at a glance as a shaded grid: a column a week (from Monday, as the window's weeks),
// a row a day of the week, the months' names over the weeks they begin in; each day shaded by
// its work among the user's own days, today marked, its figures its tooltip.
#pragma once

#include <vector>

#include "calendar.h"
#include "day_totals.h"
#include "statistics_shaded_grid.h"

// The weeks the map shows: this one and the 52 before it, so the first day is that Monday.
inline constexpr int kYearMapWeeks = 53;
Date year_map_first_day(Date today);

// days: every day from year_map_first_day(today) to today, oldest first. The focus starts on
// today.
GridContent year_map_content(const std::vector<DayTotals>& days, Date today);

// A day's figures as the map tells them: 1月4日（月）: 1時間15分・3回.
std::string year_map_day_text(Date day, const Totals& totals, Date today);
