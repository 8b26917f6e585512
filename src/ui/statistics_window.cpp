/*
 * Fills the statistics window from the run history and passes the user's corrections back to it.
 * refresh() settles which day is listed, then has the summary, chart, task totals and runs read
 * from the store in turn. The chart's span, day_ and month_listed_ decide what is read, and
 * selected_id_ carries the selected run from one listing to the next. A correction goes to the
 * history alone; the notice it sends to its observers brings the window up to date.
 */
#include "statistics_window.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>

#include "accessible_names.h"
#include "screen_room.h"
#include "statistics_chart.h"
#include "statistics_chart_bars.h"
#include "statistics_export.h"
#include "statistics_runs_list.h"
#include "statistics_task_totals.h"
#include "statistics_text.h"
#include "task_dialog.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 6;
constexpr int kBarDays7 = 7;
constexpr int kBarDays30 = 30;
constexpr int kBarMonths = 12;
// The tasks its dialog offers.
constexpr int kOfferedTasks = 6;

std::string words(const char* source) { return tr(source).utf8_string(); }

}  // namespace

StatisticsWindow::StatisticsWindow(RunHistory& history)
    : wxFrame(nullptr, wxID_ANY, tr("統計"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      history_(history),
      day_(today()) {
    // refresh() writes into the controls, so build() has to come first. The window registers as an
    // observer last, when it is ready for a notice.
    build();
    refresh();
    fit_content();
    Centre();
    keep_on_screen(*this);
    history_.add_observer(this);
}

void StatisticsWindow::fit_content() {
    // Relies on the panel being the frame's first child, as build() makes it.
    auto* panel = static_cast<FittingPanel*>(GetChildren().front());
    const wxSize needed = panel->GetSizer()->GetMinSize();
    const wxSize room = room_on_screen(*this);
    // Never smaller than its content needs, where the screen has the room.
    SetMinClientSize(wxSize(std::min(needed.x, room.x), std::min(needed.y, room.y)));
    const wxSize now = GetClientSize();
    // Only asks for a new size when the content has outgrown the window, so one the user has
    // enlarged keeps its size.
    if (needed.x > now.x || needed.y > now.y) fit_within_screen(*this, *panel, false);
    panel->FitInside();
    panel->Layout();
}

// The history outlives the window and would otherwise go on notifying a destroyed object.
StatisticsWindow::~StatisticsWindow() { history_.remove_observer(this); }

// Asked anew at each call, in the history's time zone, so the answer changes when midnight passes
// while the window is open.
Date StatisticsWindow::today() const {
    return history_.zone().today(std::chrono::system_clock::now());
}

// A day in the future becomes today. Choosing today clears day_chosen_, so the listing moves on
// with the date again: on the 16th, choosing the 20th lists the 16th, and after midnight a refresh
// lists the 17th.
void StatisticsWindow::choose_day(Date day) {
    day_ = std::min(day, today());
    day_chosen_ = day_ != today();
    month_listed_ = false;
    selected_id_.reset();
    refresh();
}

// day_ is brought to the first of a month no later than this one. day_chosen_ is set even for the
// current month, because refresh() would otherwise replace day_ with today and the month's listing
// would start in the middle.
void StatisticsWindow::choose_month(Date first) {
    day_ = std::min(first.month_start(), today().month_start());
    day_chosen_ = true;
    month_listed_ = true;
    selected_id_.reset();
    refresh();
}

// by is -1 or 1 from the arrow buttons. In a month's listing day_ is the first, so a step lands on
// another first.
void StatisticsWindow::step_listing(int by) {
    if (month_listed_) {
        choose_month(day_.plus_months(by));
    } else {
        choose_day(day_.plus_days(by));
    }
}

void StatisticsWindow::refresh() {
    const Date now = today();
    // Recorded before the store is checked, since the activation handler compares the date with it
    // whether or not there was anything to show.
    shown_today_ = now;
    if (!day_chosen_) day_ = now;
    HistoryStore* store = history_.store();
    if (store == nullptr) {
        const std::optional<HistoryError>& error = history_.error();
        show_problem(
            error ? wxString::Format(tr("履歴ファイル %s を使えないため、統計はありません。"),
                                     from_utf8(error->path))
                  : wxString(tr("履歴はまだ開かれていません。")));
        return;
    }
    show_summary(*store);
    show_chart(*store);
    show_tasks(*store);
    show_runs(*store);
}

void StatisticsWindow::show_problem(const wxString& problem) {
    for (wxStaticText* figure :
         {today_, week_, month_, streak_, goal_, goal_streak_, finished_, breaks_taken_})
        figure->SetLabel(L"—");
    chart_->set_bars({}, -1);
    tasks_->show({});
    // Clicks on bars and rows are looked up in these two vectors, so they are emptied along with
    // the controls.
    bar_days_.clear();
    listed_.clear();
    runs_->show({}, -1);
    day_label_->SetLabel(wxString());
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{span_, earlier_, later_, preset_, task_, delete_,
                                          export_runs_, export_days_, export_tasks_})
        control->Disable();
    problem_->SetLabel(problem);
    // Wrap() breaks the label already set, so it follows SetLabel(). The 4 * kGap is the label's
    // border of 2 * kGap on either side, 24 pixels together.
    problem_->Wrap(GetClientSize().x - 4 * kGap);
    problem_->Show();
    fit_content();
}

void StatisticsWindow::tell_failure(const wxString& what, const HistoryError& error) {
    wxMessageBox(
        wxString::Format(tr("%s（%s: %s）"), what, from_utf8(error.path), from_utf8(error.detail)),
        tr("統計"), wxOK | wxICON_WARNING, this);
}

void StatisticsWindow::show_summary(HistoryStore& store) {
    const auto summary = store.summary(today());
    if (!summary) {
        // The return below also skips the goal and the span's lines, so their figures get the dash
        // here too.
        for (wxStaticText* figure :
             {today_, week_, month_, streak_, goal_, goal_streak_, finished_, breaks_taken_})
            figure->SetLabel(L"—");
        return;
    }
    today_->SetLabel(from_utf8(work_text(summary->today)));
    week_->SetLabel(from_utf8(work_text(summary->week)));
    month_->SetLabel(from_utf8(work_text(summary->month)));
    streak_->SetLabel(
        wxString::Format(tr_plural("%d日", "%d日", summary->streak.days), summary->streak.days));
    show_goal(store, summary->today);
    show_span_lines(store);
    // A figure wider than before must not be cut off.
    fit_content();
}

void StatisticsWindow::show_chart(HistoryStore& store) {
    const Date now = today();
    // The choice's index is the Span value itself, so its entries must stay in the order of the
    // enum.
    const auto span = static_cast<Span>(span_->GetSelection());
    SpanBars shown = span == Span::Months12 ? month_bars(store, now, kBarMonths)
                     : span == Span::Days7  ? day_bars(store, now, kBarDays7, DayLabels::Every)
                                            : day_bars(store, now, kBarDays30, DayLabels::Fifth);
    // Stays -1, no bar selected, when the listed day lies outside the span, such as a day three
    // weeks back in the 7 day chart.
    int selected = -1;
    for (std::size_t i = 0; i < shown.days.size(); ++i) {
        // A month is chosen by any of its days; a listed month is no one day of the day bars.
        const bool chosen = span == Span::Months12 ? shown.days[i] == day_.month_start()
                                                   : shown.days[i] == day_ && !month_listed_;
        if (chosen) selected = static_cast<int>(i);
    }
    // Moved only now because the loop above still reads the days. Each entry must keep the index
    // of its bar, as a click reports only that index.
    bar_days_ = std::move(shown.days);
    chart_->set_bars(std::move(shown.bars), selected);
}

void StatisticsWindow::show_tasks(HistoryStore& store) {
    // The chart's span: its first bar's day (or month) to today.
    const Date now = today();
    const auto span = static_cast<Span>(span_->GetSelection());
    // Today or the current month counts as one of the span, hence 1 - n: on the 15th, 7 days start
    // on the 9th; in December, 12 months start on 1 January.
    const Date first = span == Span::Months12 ? now.month_start().plus_months(1 - kBarMonths)
                       : span == Span::Days7  ? now.plus_days(1 - kBarDays7)
                                              : now.plus_days(1 - kBarDays30);
    const auto tasks = store.tasks_between(first, now);
    // Totals that cannot be read show as an empty list.
    tasks_->show(tasks ? *tasks : std::vector<TaskTotals>{});
    tasks_->set_spoken_name(
        from_utf8(fill(words(N_("作業内容ごとの作業時間（%s）")),
                       {span_->GetString(span_->GetSelection()).utf8_string()})));
}

void StatisticsWindow::show_runs(HistoryStore& store) {
    const Date now = today();
    const std::string heading = month_listed_ ? month_heading(day_) : day_heading(day_, now);
    day_label_->SetLabel(from_utf8(fill(words(N_("%sの記録")), {heading})));
    // Takes the heading just set, so it has to come after SetLabel().
    runs_->set_spoken_name(day_label_->GetLabelText());
    // A day or a month at a time, as the list holds.
    const bool earlier_months = month_listed_;
    name_for_readers(earlier_, earlier_months ? tr("前の月") : tr("前の日"));
    name_for_readers(later_, earlier_months ? tr("次の月") : tr("次の日"));
    earlier_->SetToolTip(earlier_months ? tr("前の月") : tr("前の日"));
    later_->SetToolTip(earlier_months ? tr("次の月") : tr("次の日"));
    // Off at today or the current month, where choose_day() and choose_month() would only clamp
    // the step back.
    later_->Enable(month_listed_ ? day_ < now.month_start() : day_ < now);
    // Turns on again what show_problem() disabled; show_selection() at the end does so for the
    // controls that correct a run.
    earlier_->Enable();
    span_->Enable();
    export_runs_->Enable();
    export_days_->Enable();
    export_tasks_->Enable();

    listed_.clear();
    // The first day past the listing: for a month listed from 1 December it is 1 January. If the
    // read fails, the list stays empty.
    const Date after = month_listed_ ? day_.plus_months(1) : day_.plus_days(1);
    if (const auto runs = store.runs_from(day_, after)) {
        // Runs of unknown preset go last, apart: they count neither as work nor as a break.
        listed_ = *runs;
        // Stable, so that both groups keep the order in which the store gave them.
        std::stable_partition(listed_.begin(), listed_.end(),
                              [](const FinishedRun& r) { return r.preset.has_value(); });
    }
    std::vector<RunsList::Row> rows;
    int selected_row = -1;
    // Rows are made in the order of listed_, because a click on a row is looked up there by its
    // index.
    for (const FinishedRun& run : listed_) {
        // A month's runs say their day; a day's only where one ends on the next.
        const std::string start =
            month_listed_ ? dated_clock_text(run.start) : clock_text(run.start, day_);
        RunsList::Row row{{from_utf8(start), from_utf8(clock_text(run.end, run.start.date())),
                           wxString::Format("%ld", run.minutes),
                           run.preset ? from_utf8(preset_name(run.preset)) : tr("不明（集計外）"),
                           // A cell a screen reader can name, as the summary's empty figures.
                           run.task.empty() ? wxString(L"—") : from_utf8(run.task)},
                          run.preset.has_value()};
        // Found again by id, since a run's row can change: one of unknown preset that is given a
        // kind leaves the group at the end.
        if (selected_id_ && run.id == *selected_id_) selected_row = static_cast<int>(rows.size());
        rows.push_back(std::move(row));
    }
    // The selected run is no longer listed, for instance after it was deleted.
    if (selected_row < 0) selected_id_.reset();
    runs_->show(std::move(rows), selected_row);
    show_selection();
}

// Returns a copy, which callers keep using while a dialog is open or a change makes refresh()
// rebuild listed_.
std::optional<FinishedRun> StatisticsWindow::selected_run() const {
    if (!selected_id_) return std::nullopt;
    for (const FinishedRun& run : listed_) {
        if (run.id == *selected_id_) return run;
    }
    return std::nullopt;
}

// Sets the correcting controls to the selected run, or disables them without one. SetSelection()
// sends no choice event, so showing a run's kind does not run on_preset_chosen().
void StatisticsWindow::show_selection() {
    const auto run = selected_run();
    preset_->Enable(run.has_value());
    // Breaks are for no task; a run of no known kind may be work.
    task_->Enable(run && run->preset != Preset::ShortBreak && run->preset != Preset::LongBreak);
    delete_->Enable(run.has_value());
    preset_->SetSelection(run && run->preset ? static_cast<int>(preset_index(*run->preset))
                                             : wxNOT_FOUND);
}

void StatisticsWindow::on_chart_chosen(int index) {
    // Guards the lookup below against an index that stands for no bar.
    if (index < 0 || index >= static_cast<int>(bar_days_.size())) return;
    // A month's bar lists the month's runs: its last day alone may have none.
    if (static_cast<Span>(span_->GetSelection()) == Span::Months12) {
        choose_month(bar_days_[index]);
    } else {
        choose_day(bar_days_[index]);
    }
}

void StatisticsWindow::on_preset_chosen() {
    const auto run = selected_run();
    const int choice = preset_->GetSelection();
    if (!run || choice == wxNOT_FOUND) return;
    // The choice was filled from kPresets in order, so its index leads straight back to the
    // preset.
    const Preset preset = kPresets[choice];
    // A run without a preset equals none of them, so any choice goes through for it.
    if (preset == run->preset) return;
    // The history tells every window, this one too, which then lists the change.
    if (const HistoryStatus changed = history_.set_preset(run->id, preset); !changed.ok())
        tell_failure(tr("記録の種類を変更できませんでした。"), changed.error());
}

void StatisticsWindow::on_task_clicked() {
    const auto run = selected_run();
    HistoryStore* store = history_.store();
    if (!run || store == nullptr) return;
    const auto recent = store->recent_tasks(kOfferedTasks);
    // The recent tasks are only suggestions: if they cannot be read, the dialog opens without
    // them.
    const auto task = ask_for_task(this, tr("記録の作業内容"), run->task,
                                   recent ? *recent : std::vector<std::string>{});
    // An empty result changes nothing, and neither does the task the run already has, so the
    // history is not written for them.
    if (!task || *task == run->task) return;
    // The history tells every window, this one too, which then lists the change.
    if (const HistoryStatus changed = history_.set_task(run->id, *task); !changed.ok())
        tell_failure(tr("作業内容を変更できませんでした。"), changed.error());
}

void StatisticsWindow::on_delete() {
    const auto run = selected_run();
    if (!run) return;
    // Both times are told against the day the run started, so an end past midnight carries its
    // date: 23:50〜12/16 0:10.
    const Date day = run->start.date();
    const wxString what = from_utf8(
        fill(words(N_("%s %s〜%s　%s分　%s")),
             {day_heading(day, today()), clock_text(run->start, day), clock_text(run->end, day),
              std::to_string(run->minutes), preset_name(run->preset)}));
    // Cancel is the default button, so pressing Enter at once does not delete the run.
    wxMessageDialog ask(this, tr("この記録を削除しますか？\n\n") + what, tr("記録の削除"),
                        wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    ask.SetOKCancelLabels(tr("削除"), tr("キャンセル"));
    if (ask.ShowModal() != wxID_OK) return;
    if (const HistoryStatus changed = history_.remove(run->id); !changed.ok())
        tell_failure(tr("記録を削除できませんでした。"), changed.error());
}

void StatisticsWindow::export_csv(ExportKind kind) {
    // Does nothing while the history has no store.
    if (HistoryStore* store = history_.store()) save_history_csv(this, *store, kind, today());
}

void show_statistics_window(RunHistory& history) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* open = dynamic_cast<StatisticsWindow*>(window);
        // A closed frame stays in wxTopLevelWindows until wx deletes it. Raising it would bring up
        // a window about to vanish, so a new one is opened instead.
        if (open == nullptr || open->IsBeingDeleted()) continue;
        if (open->IsIconized()) open->Iconize(false);
        open->Show();
        open->Raise();
        return;
    }
    (new StatisticsWindow(history))->Show();
}
