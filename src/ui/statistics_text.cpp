/*
 * Builds the statistics' sentences, headings, clock times and axis steps from plain numbers and
 * dates. Each sentence is a translated pattern whose %s places fill() takes in order from a list
 * of ready strings, so the list must match the pattern. The small helpers for durations, names and
 * times feed the longer texts. Nothing here keeps state; results are UTF-8.
 */
#include "statistics_text.h"

#include <cstdio>

#include "goal_text.h"
#include "ui_text.h"

namespace {

// The patterns are marked with N_ where they stand and looked up only here, at the time of the
// call.
std::string text(const char* source) { return tr(source).utf8_string(); }

}  // namespace

std::string duration_text(long minutes) { return minutes_in_words(minutes, interface_texts()); }

// The count is used twice: as a number to choose the plural form, as text to fill it.
std::string work_text(const Totals& totals) {
    const std::string runs = std::to_string(totals.work_runs);
    return fill(tr_plural("%s・%s回", "%s・%s回", totals.work_runs).utf8_string(),
                {duration_text(totals.work_minutes), runs});
}

std::string finished_share_text(const std::string& span, const Totals& totals) {
    const long finished = totals.work_runs;
    const long all = finished + totals.cut_short_work_runs;
    // Also keeps the division below from dividing by zero.
    if (all == 0) return fill(text(N_("%sの作業：記録はありません")), {span});
    // Rounded down: 100% only when every run was finished.
    const std::string share = std::to_string(finished * 100 / all) + "%";
    // The part about runs cut short is left out when there were none.
    if (totals.cut_short_work_runs == 0)
        return fill(text(N_("%sの作業：完了 %s（%s回／%s回）")),
                    {span, share, std::to_string(finished), std::to_string(all)});
    return fill(
        text(N_("%sの作業：完了 %s（%s回／%s回）・途中で終了 %s回（%s）")),
        {span, share, std::to_string(finished), std::to_string(all),
         std::to_string(totals.cut_short_work_runs), duration_text(totals.cut_short_work_minutes)});
}

std::string breaks_taken_text(const std::string& span, const Totals& totals) {
    const long whole = totals.breaks_taken;
    // Postponements alone are enough to count as a record. Emergency exits are left out of the
    // sum, being already among the breaks ended early or not taken.
    if (whole + totals.breaks_ended_early + totals.breaks_not_taken + totals.postpones == 0)
        return fill(text(N_("%sの休憩：記録はありません")), {span});
    const std::string whole_runs = std::to_string(whole);
    const std::string early = std::to_string(totals.breaks_ended_early);
    const std::string not_taken = std::to_string(totals.breaks_not_taken);
    const std::string postpones = std::to_string(totals.postpones);
    const std::string ran = duration_text(totals.break_minutes_ran());
    if (totals.emergency_exits == 0)
        return fill(text(N_("%sの休憩：最後まで %s回・途中で終了 %s回・スキップ %s回・延期 "
                            "%s回（休憩した時間 %s）")),
                    {span, whole_runs, early, not_taken, postpones, ran});
    // A strict break ended through its way out: among those cut short or skipped, said apart.
    return fill(text(N_("%sの休憩：最後まで %s回・途中で終了 %s回・スキップ %s回・延期 "
                        "%s回（休憩した時間 %s）・緊急の終了 %s回")),
                {span, whole_runs, early, not_taken, postpones, ran,
                 std::to_string(totals.emergency_exits)});
}

// Under an hour the minutes say it all; from 60 on, the duration in words comes first and the
// exact minutes follow in brackets.
std::string exact_minutes(long minutes) {
    const std::string exact = fill(text(N_("%s分")), {std::to_string(minutes)});
    return minutes < 60 ? exact : fill(text(N_("%s（%s）")), {duration_text(minutes), exact});
}

// Lines under the heading: work, breaks and, only if there are some, the minutes of unknown kind.
std::string totals_tip(const std::string& heading, const Totals& totals) {
    std::string tip =
        heading + "\n" +
        fill(tr_plural("作業 %s・%s回", "作業 %s・%s回", totals.work_runs).utf8_string(),
             {exact_minutes(totals.work_minutes), std::to_string(totals.work_runs)}) +
        "\n" + fill(text(N_("休憩 %s")), {exact_minutes(totals.break_minutes)});
    if (totals.unknown_minutes > 0)
        tip +=
            "\n" + fill(text(N_("種類不明 %s（集計外）")), {exact_minutes(totals.unknown_minutes)});
    return tip;
}

std::string weekday_name(Date day) {
    static constexpr const char* kNames[] = {N_("月"), N_("火"), N_("水"), N_("木"),
                                             N_("金"), N_("土"), N_("日")};
    // ISO weekdays run from 1 for Monday to 7 for Sunday, the table from 0.
    return text(kNames[day.iso_weekday() - 1]);
}

std::string month_name(Date day) {
    static constexpr const char* kNames[] = {N_("1月"), N_("2月"),  N_("3月"),  N_("4月"),
                                             N_("5月"), N_("6月"),  N_("7月"),  N_("8月"),
                                             N_("9月"), N_("10月"), N_("11月"), N_("12月")};
    return text(kNames[day.month() - 1]);
}

// The year is named only when it differs from today's.
std::string day_heading(Date day, Date today) {
    const std::string month = std::to_string(day.month());
    const std::string date = std::to_string(day.day());
    if (day.year() == today.year())
        return fill(text(N_("%s月%s日（%s）")), {month, date, weekday_name(day)});
    return fill(text(N_("%s年%s月%s日（%s）")),
                {std::to_string(day.year()), month, date, weekday_name(day)});
}

std::string month_heading(Date first) {
    return fill(text(N_("%s年%s")), {std::to_string(first.year()), month_name(first)});
}

namespace {

// Counted from local midnight: 32700 seconds give hour 9 and 545 % 60 = 5, so "9:05".
std::string time_of_day(const Instant& at) {
    const std::int64_t seconds = at.local() - at.date().local_midnight();
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60));
    return text;
}

}  // namespace

// A time on another day than the one shown, such as the end of a run past midnight, carries its
// date.
std::string clock_text(const Instant& at, Date day) {
    return at.date() == day ? time_of_day(at) : dated_clock_text(at);
}

std::string dated_clock_text(const Instant& at) {
    const Date date = at.date();
    return std::to_string(date.month()) + "/" + std::to_string(date.day()) + " " + time_of_day(at);
}

std::string preset_name(std::optional<Preset> preset) {
    return text(preset ? facts_of(*preset).kind : N_("不明"));
}

// Finds the smallest listed step that covers largest in at most four steps. For 50 minutes, 5 and
// 10 need too many, and 15 fits with four. For 70, 20 would fit with four but is passed over, so
// the axis gets two steps of 60.
AxisScale axis_scale(long largest) {
    constexpr int kMostSteps = 4;
    // Minutes below the hour, then hours; beyond the list, hundreds of hours.
    static constexpr long kSteps[] = {5,   10,  15,  20,  30,   60,   120,  180,  240, 300,
                                      360, 480, 600, 720, 1200, 1500, 1800, 2400, 3000};
    AxisScale scale;
    if (largest <= 0) return scale;  // an empty chart still shows the hour
    for (const long step : kSteps) {
        // Steps under an hour only while every label stays in minutes or is the hour itself.
        if (step < 60 && step * kMostSteps > 60 && largest > 60) continue;
        // Division rounded up, so the top of the axis is never below the largest value.
        const long steps = (largest + step - 1) / step;
        if (steps <= kMostSteps) {
            scale.step = step;
            scale.steps = static_cast<int>(steps);
            return scale;
        }
    }
    // The list reaches 4 × 3000 = 12000 minutes. Beyond that the step doubles until four are
    // enough: 30000 needs five of 6000, so it gets three of 12000.
    scale.step = 6000;
    while ((largest + scale.step - 1) / scale.step > kMostSteps) scale.step *= 2;
    scale.steps = static_cast<int>((largest + scale.step - 1) / scale.step);
    return scale;
}
