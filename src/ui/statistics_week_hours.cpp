/*
 * Turns the week's minutes by weekday and hour into the cells, labels and starting focus of a
 * shaded grid. The shading levels are worked out from all the hours together first, and each cell
 * then takes its level from them. Cells are stored column by column, Monday to Sunday within an
 * hour, and the focus index has to follow that same order.
 */
#include "statistics_week_hours.h"

#include "heat_levels.h"
#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kDaysAWeek = 7;
constexpr int kHours = 24;
constexpr int kLabelEvery = 3;  // hours

// A Monday, for the days' names.
Date monday() { return Date::from_ymd(1970, 1, 5); }

}  // namespace

std::string week_hour_text(int iso_weekday, int hour, long minutes) {
    // ISO weekdays count from 1 for Monday, so the offset is one less: 3 is Monday plus 2 days.
    return fill(tr("%s曜日 %s時台: %s").utf8_string(),
                {weekday_name(monday().plus_days(iso_weekday - 1)), std::to_string(hour),
                 duration_text(minutes)});
}

GridContent week_hours_content(const WeekHours& hours) {
    GridContent content;
    content.columns = kHours;
    content.rows = kDaysAWeek;
    std::vector<long> figures;
    for (const auto& day : hours.minutes) figures.insert(figures.end(), day.begin(), day.end());
    const HeatLevels levels = heat_levels(std::move(figures));
    for (int hour = 0; hour < kHours; ++hour) {
        for (int weekday = 1; weekday <= kDaysAWeek; ++weekday) {
            const long minutes = hours.at(weekday, hour);
            content.cells.push_back({true, levels.level_of(minutes), false,
                                     from_utf8(week_hour_text(weekday, hour, minutes))});
        }
    }
    // The first of the fullest in the week's order: Monday's earliest.
    long most = -1;
    for (int weekday = 1; weekday <= kDaysAWeek; ++weekday) {
        for (int hour = 0; hour < kHours; ++hour) {
            if (hours.at(weekday, hour) <= most) continue;
            most = hours.at(weekday, hour);
            // The index in cells: Wednesday (3) at 9 gives 9 * 7 + 3 - 1 = 65.
            content.focused = hour * kDaysAWeek + weekday - 1;
        }
    }
    for (int hour = 0; hour < kHours; hour += kLabelEvery)
        content.column_labels.push_back({hour, wxString::Format("%d", hour)});
    for (int row = 0; row < kDaysAWeek; ++row)
        content.row_labels.push_back({row, from_utf8(weekday_name(monday().plus_days(row)))});
    return content;
}
