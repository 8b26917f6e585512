/*
 * Turns the history store's totals into chart bars, one per entry and in the store's order. A bar
 * and its date are added in the same pass, so days[i] belongs to bars[i] and an index chosen in
 * the chart finds its date. A failed read gives two empty vectors.
 */
#include "statistics_chart_bars.h"

#include "statistics_text.h"
#include "wx_text.h"

namespace {

constexpr int kLabelEvery = 5;

}  // namespace

SpanBars day_bars(HistoryStore& store, Date today, int count, DayLabels labels) {
    SpanBars shown;
    const auto days = store.daily(today, count);
    if (!days) return shown;
    for (const DayTotals& day : *days) {
        wxString label;
        if (labels == DayLabels::Every) {
            label = wxString::Format(L"%d(%s)", day.day.day(), from_utf8(weekday_name(day.day)));
        } else if ((today.days() - day.day.days()) % kLabelEvery == 0) {
            // Counted back from today, so today itself has a label: on 15 December they read
            // 12/15, 12/10, 12/5 and so on.
            label = wxString::Format(L"%d/%d", day.day.month(), day.day.day());
        }
        shown.bars.push_back({label, from_utf8(totals_tip(day_heading(day.day, today), day.totals)),
                              day.totals.work_minutes, day.totals.break_minutes, day.day == today});
        shown.days.push_back(day.day);
    }
    return shown;
}

SpanBars month_bars(HistoryStore& store, Date today, int count) {
    SpanBars shown;
    const auto months = store.monthly(today, count);
    if (!months) return shown;
    for (const MonthTotals& month : *months) {
        const Date first = month.first_day;
        shown.bars.push_back({from_utf8(month_name(first)),
                              from_utf8(totals_tip(month_heading(first), month.totals)),
                              month.totals.work_minutes, month.totals.break_minutes,
                              first == today.month_start()});
        shown.days.push_back(first);
    }
    return shown;
}
