// The statistics window's words for times and dates, and the steps of its chart's axis: minutes
// in hours and minutes as a person says them, dates with the day of the week; in the user's
// language (the examples below are the Japanese).
#pragma once

#include <string>

#include "calendar.h"
#include "day_totals.h"
#include "finished_run.h"
#include "local_zone.h"

// 45分, 2時間, 2時間5分; 0分 for none.
std::string duration_text(long minutes);

// The work of a span: 2時間5分・5回.
std::string work_text(const Totals& totals);

// A span's work runs: 7日間の作業：完了 83%（10回／12回）・途中で終了 2回（35分）; the part after
// the share only when runs were cut short; 7日間の作業：記録はありません without any.
std::string finished_share_text(const std::string& span, const Totals& totals);

// A span's breaks as they were taken: 7日間の休憩：最後まで 8回・途中で終了 2回・スキップ 1回・
// 延期 3回（休憩した時間 52分）, and ・緊急の終了 1回 after it when the emergency exit ended any;
// 7日間の休憩：記録はありません without any break or postpone.
std::string breaks_taken_text(const std::string& span, const Totals& totals);

// Exact minutes, with hours and minutes beside them once there is an hour: 25分, 2時間5分（125分）.
std::string exact_minutes(long minutes);

// A bar's tooltip: the heading, then the work, the breaks and what is of no known kind.
std::string totals_tip(const std::string& heading, const Totals& totals);

// 12月15日（火）, with the year in front when it is not today's year.
std::string day_heading(Date day, Date today);

// The month with its year: 2026年12月.
std::string month_heading(Date first);

// The day of the week as one character: 月 .. 日.
std::string weekday_name(Date day);

// The month: 1月 .. 12月.
std::string month_name(Date day);

// The local time of day a run started or ended, as it was recorded: 9:05; 12/16 0:10 when it
// falls on another day than day.
std::string clock_text(const Instant& at, Date day);
// The same with the day always: 12/16 0:10.
std::string dated_clock_text(const Instant& at);

// 作業, 短い休憩, 長い休憩, 不明 for a run of no known preset.
std::string preset_name(std::optional<Preset> preset);

// The gridlines of an axis from 0 that holds largest: steps of 5, 10, 15, 20 or 30 minutes up to
// an hour, then whole hours, so that every label reads plainly (30分, 1時間, 20時間); at most
// four steps.
struct AxisScale {
    long step = 15;  // minutes
    int steps = 4;
    long top() const { return step * steps; }
};
AxisScale axis_scale(long largest);
