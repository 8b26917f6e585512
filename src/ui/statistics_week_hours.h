// When in the week work happens, as a shaded grid: a row a day of the week (Monday first), a
// column an hour of the local clock; each hour shaded by its work among the week's hours, its
// figures its tooltip.
#pragma once

#include <string>

#include "statistics_shaded_grid.h"
#include "week_hours.h"

// The focus starts on the hour that holds the most work (the first of those alike).
GridContent week_hours_content(const WeekHours& hours);

// An hour's figures as the grid tells them: 月曜日 9時台: 2時間30分.
std::string week_hour_text(int iso_weekday, int hour, long minutes);
