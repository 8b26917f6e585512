// The statistics window's summary beyond the work of today, the week and the month: the daily
// goal's progress and streak (a row of the summary while there is a goal), and the chosen span's
// work and breaks as they really went: how many work runs were finished and how many cut short,
// how the breaks were taken and for how long.
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "daily_goal.h"
#include "goal_settings.h"
#include "goal_text.h"
#include "statistics_text.h"
#include "statistics_window.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 6;
constexpr int kBarDays7 = 7;
constexpr int kBarDays30 = 30;
constexpr int kBarMonths = 12;

}  // namespace

void StatisticsWindow::build_summary_lines(wxWindow* panel, wxSizer* column) {
    // Full lines, read as they stand by a screen reader: each says its span.
    auto* lines = new wxBoxSizer(wxVERTICAL);
    finished_ = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 kFinishedName);
    breaks_taken_ = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     0, kBreaksTakenName);
    lines->Add(finished_, 0, wxEXPAND);
    lines->Add(breaks_taken_, 0, wxEXPAND | wxTOP, kGap / 2);
    column->Add(lines, 0, wxEXPAND | wxALL, 2 * kGap);
}

void StatisticsWindow::show_goal(HistoryStore& store, const Totals& today_totals) {
    // As it is on disk when the window shows it: a goal saved in the settings window since is
    // the one shown at the next refresh, as the log window reads its log.
    const GoalSettings goal = goal_settings_on_disk(kConfigPath);
    shown_goal_ = goal;
    const bool shown = goal.any();
    if (shown) {
        const Date now = today();
        const long minutes = goal_on(goal, now);
        goal_->SetLabel(minutes > 0 ? from_utf8(goal_figure({today_totals.work_minutes, minutes},
                                                            interface_texts()))
                                    : tr("休みの日"));
        const auto streak = store.goal_streak(now, goal);
        goal_streak_->SetLabel(
            streak ? wxString::Format(tr_plural("%d日", "%d日", streak->days), streak->days)
                   : wxString(L"—"));
    }
    if (goal_row_.front()->IsShown() == shown) return;
    for (wxWindow* cell : goal_row_) cell->Show(shown);
    fit_content();
}

bool StatisticsWindow::goal_saved_since() const {
    return goal_settings_on_disk(kConfigPath) != shown_goal_;
}

void StatisticsWindow::show_span_lines(HistoryStore& store) {
    const Date now = today();
    const auto span = static_cast<Span>(span_->GetSelection());
    Totals sum;
    if (span == Span::Months12) {
        if (const auto months = store.monthly(now, kBarMonths)) {
            for (const MonthTotals& month : *months) sum += month.totals;
        }
    } else if (const auto days = store.daily(now, span == Span::Days7 ? kBarDays7 : kBarDays30)) {
        for (const DayTotals& day : *days) sum += day.totals;
    }
    const std::string span_name = span_->GetString(span_->GetSelection()).utf8_string();
    finished_->SetLabel(from_utf8(finished_share_text(span_name, sum)));
    breaks_taken_->SetLabel(from_utf8(breaks_taken_text(span_name, sum)));
}
