// The statistics chart's bars over the history: the last days, or the last months, each with its
// label, its exact figures and today's (or this month's) mark.
#pragma once

#include <vector>

#include "calendar.h"
#include "history_store.h"
#include "statistics_chart.h"

struct SpanBars {
    std::vector<ChartBar> bars;  // oldest first, up to today
    std::vector<Date> days;      // each bar's day, or its month's first day
};

// Every day labelled with its date and weekday, or every fifth counted back from today with its
// date alone (where there are too many for all).
enum class DayLabels { Every, Fifth };

// None when the history cannot be read.
SpanBars day_bars(HistoryStore& store, Date today, int days, DayLabels labels);
SpanBars month_bars(HistoryStore& store, Date today, int months);
