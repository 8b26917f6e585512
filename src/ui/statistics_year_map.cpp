/*
 * Turns a list of day totals into the cells, labels and starting focus of a grid. Shades are
 * worked out from all the figures first; then each day is placed by its distance from the map's
 * first day, so a gap in the list leaves a default cell.
 */
#include "statistics_year_map.h"

#include "heat_levels.h"
#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kDaysAWeek = 7;

}  // namespace

// Goes back 7 * 52 = 364 days from the start of today's week, which makes today's week the last
// column.
Date year_map_first_day(Date today) {
    return today.week_start().plus_days(-kDaysAWeek * (kYearMapWeeks - 1));
}

std::string year_map_day_text(Date day, const Totals& totals, Date today) {
    return fill(tr("%s: %s").utf8_string(), {day_heading(day, today), work_text(totals)});
}

GridContent year_map_content(const std::vector<DayTotals>& days, Date today) {
    const Date first = year_map_first_day(today);
    GridContent content;
    content.columns = kYearMapWeeks;
    content.rows = kDaysAWeek;
    content.cells.resize(static_cast<std::size_t>(kYearMapWeeks * kDaysAWeek));
    std::vector<long> figures;
    for (const DayTotals& day : days) figures.push_back(day.totals.work_minutes);
    const HeatLevels levels = heat_levels(std::move(figures));
    for (const DayTotals& day : days) {
        // Cells run down one week before the next begins: index 15 is column 15 / 7 = 2, row 1.
        const std::int64_t index = day.day.days() - first.days();
        if (index < 0 || index >= static_cast<std::int64_t>(content.cells.size()) ||
            day.day > today)
            continue;
        content.cells[index] = {true, levels.level_of(day.totals.work_minutes), day.day == today,
                                from_utf8(year_map_day_text(day.day, day.totals, today))};
        if (day.day == today) content.focused = static_cast<int>(index);
        // A month's name over the week its first day falls in.
        if (day.day.day() == 1)
            content.column_labels.push_back(
                {static_cast<int>(index / kDaysAWeek), from_utf8(month_name(day.day))});
    }
    for (int row = 0; row < kDaysAWeek; row += 2)
        content.row_labels.push_back({row, from_utf8(weekday_name(first.plus_days(row)))});
    return content;
}
