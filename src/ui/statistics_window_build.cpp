// The statistics window's controls, made and bound as it opens: the summary, the chart and its
// span with the work per task beside it, the day's runs, what corrects a run, the exports.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "accessible_names.h"
#include "screen_room.h"
#include "statistics_chart.h"
#include "statistics_runs_list.h"
#include "statistics_task_totals.h"
#include "statistics_window.h"
#include "statistics_year_window.h"
#include "ui_text.h"
#include "window_keys.h"

namespace {

constexpr int kGap = 6;

// The parent deletes the label along with its other children, so the pointers kept in the window's
// members are not deleted by hand. The name is what FindWindowByName looks for.
wxStaticText* text(wxWindow* parent, const wxString& label, const char* name = "") {
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

}  // namespace

// Makes the controls from top to bottom, which is also the order the Tab key takes through them,
// as wx follows the order of creation. The panel has to be the frame's first child, because
// fit_content() picks it up as such.
void StatisticsWindow::build() {
    auto* panel = new FittingPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    build_summary(panel, column);
    build_chart(panel, column);
    build_runs(panel, column);
    build_corrections(panel, column);
    build_exports(panel, column);
    // Made hidden and empty; show_problem() gives it its text and shows it.
    problem_ = text(panel, wxString(), kProblemName);
    problem_->SetForegroundColour(*wxRED);
    problem_->Hide();
    column->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * kGap);

    panel->SetSizer(column);
    // Comes last because it reaches through the pointers the steps above have set.
    bind_events();
}

void StatisticsWindow::build_summary(wxWindow* panel, wxSizer* column) {
    // The summary: a caption and its figure side by side, two to a row, all plain labels that a
    // screen reader reads out.
    auto* summary = new wxFlexGridSizer(0, 4, kGap, kGap);
    // Columns 1 and 3 hold the figures and share the spare width; the captions in 0 and 2 keep
    // their own.
    summary->AddGrowableCol(1);
    summary->AddGrowableCol(3);
    // Larger rather than bold: a bold face is another font file to load, a third of the time
    // the window takes to appear the first time.
    const wxFont figure_font = GetFont().Larger();
    const std::pair<wxString, const char*> cells[] = {{tr("今日"), kTodayName},
                                                      {tr("今週"), kWeekName},
                                                      {tr("今月"), kMonthName},
                                                      {tr("連続"), kStreakName}};
    // Addresses of the members, in the order of cells, so that the loop can make each label and
    // store it in its member. A new figure needs an entry at the same place in both arrays.
    wxStaticText** figures[] = {&today_, &week_, &month_, &streak_};
    for (int i = 0; i < 4; ++i) {
        wxStaticText* caption = text(panel, cells[i].first);
        caption->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        // The left border sets the second pair of a row apart from the first: i = 1 and 3 (the
        // week and the streak) get 18 pixels, 0 and 2 get none.
        summary->Add(caption, 0, wxALIGN_CENTER_VERTICAL | (i % 2 == 1 ? wxLEFT : 0), 3 * kGap);
        *figures[i] = text(panel, wxString(), cells[i].second);
        (*figures[i])->SetFont(figure_font);
        summary->Add(*figures[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    // The daily goal: today's progress beside its streak, a third row alike.
    const std::pair<wxString, const char*> goal_cells[] = {{tr("今日の目標"), kGoalName},
                                                           {tr("目標の連続"), kGoalStreakName}};
    wxStaticText** goal_figures[] = {&goal_, &goal_streak_};
    // The first four pairs fill two rows of the grid's four columns, so these two pairs make up
    // the third row.
    for (int i = 0; i < 2; ++i) {
        wxStaticText* caption = text(panel, goal_cells[i].first);
        caption->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        summary->Add(caption, 0, wxALIGN_CENTER_VERTICAL | (i == 1 ? wxLEFT : 0), 3 * kGap);
        *goal_figures[i] = text(panel, wxString(), goal_cells[i].second);
        (*goal_figures[i])->SetFont(figure_font);
        summary->Add(*goal_figures[i], 0, wxALIGN_CENTER_VERTICAL);
        // Added only once the figure exists. After the loop the vector holds four windows, a
        // caption and its figure twice, which can then be shown or hidden together.
        goal_row_.insert(goal_row_.end(), {caption, *goal_figures[i]});
    }
    column->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    build_summary_lines(panel, column);
}

void StatisticsWindow::build_chart(wxWindow* panel, wxSizer* column) {
    auto* span_row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* chart_caption = text(panel, tr("作業と休憩の時間"));
    span_row->Add(chart_caption, 0, wxALIGN_CENTER_VERTICAL);
    span_row->AddStretchSpacer();
    // In the order of Span, whose values are used as indexes into this choice. A span added here
    // needs its enum value at the same place.
    const wxString spans[] = {tr("7日間"), tr("30日間"), tr("12か月")};
    span_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, spans, 0,
                         wxDefaultValidator, kRangeName);
    // A new choice has nothing selected, and the first refresh() already reads the selection for
    // the chart and the tasks' spoken name, so one is set here.
    span_->SetSelection(static_cast<int>(Span::Days7));
    label_for_readers(chart_caption, span_);
    span_row->Add(span_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(span_row, 0, wxEXPAND | wxLEFT | wxRIGHT, 2 * kGap);

    // The work of each task over the same span, beside the bars.
    auto* chart_row = new wxBoxSizer(wxHORIZONTAL);
    chart_ = new StatisticsChart(panel, chart_caption->GetLabelText(), kChartName);
    // The chart takes the row's spare width, while the task totals beside it keep the width they
    // ask for.
    chart_row->Add(chart_, 1, wxEXPAND);
    tasks_ = new TaskTotalsList(panel, kTasksName);
    chart_row->Add(tasks_, 0, wxEXPAND | wxLEFT, kGap);
    // This row and the runs list are both added with a proportion of 1, so they share the spare
    // height when the window grows; the rows around them keep theirs.
    column->Add(chart_row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
}

void StatisticsWindow::build_runs(wxWindow* panel, wxSizer* column) {
    auto* day_row = new wxBoxSizer(wxHORIZONTAL);
    // The arrows say nothing to a screen reader; show_runs() gives both buttons a name and a
    // tooltip, for a day or a month as the listing goes.
    earlier_ = new wxButton(panel, wxID_ANY, L"◀", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                            wxDefaultValidator, kEarlierName);
    day_label_ = text(panel, wxString(), kDayName);
    later_ = new wxButton(panel, wxID_ANY, L"▶", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                          wxDefaultValidator, kLaterName);
    day_row->Add(earlier_, 0, wxALIGN_CENTER_VERTICAL);
    // The label stretches, which holds the later button at the right edge however long the heading
    // is.
    day_row->Add(day_label_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kGap);
    day_row->Add(later_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(day_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * kGap);

    runs_ = new RunsList(panel, kRunsName);
    column->Add(runs_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
}

void StatisticsWindow::build_corrections(wxWindow* panel, wxSizer* column) {
    auto* fix_row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* preset_label = text(panel, tr("選んだ記録の種類："));
    fix_row->Add(preset_label, 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString presets;
    // Filled in the order of kPresets, which on_preset_chosen() relies on to turn the index back
    // into a preset. Sorting or skipping entries here would record the wrong kind.
    for (const Preset preset : kPresets) presets.Add(tr(facts_of(preset).kind));
    preset_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, presets, 0,
                           wxDefaultValidator, kPresetName);
    label_for_readers(preset_label, preset_);
    fix_row->Add(preset_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    task_ = new wxButton(panel, wxID_ANY, tr("作業内容を変更…"), wxDefaultPosition, wxDefaultSize,
                         0, wxDefaultValidator, kTaskName);
    fix_row->Add(task_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2 * kGap);
    // Pushes the delete button to the far end, away from the harmless corrections.
    fix_row->AddStretchSpacer();
    delete_ = new wxButton(panel, wxID_ANY, tr("削除…"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, kDeleteName);
    fix_row->Add(delete_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(fix_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
}

void StatisticsWindow::build_exports(wxWindow* panel, wxSizer* column) {
    auto* export_row = new wxBoxSizer(wxHORIZONTAL);
    export_row->Add(text(panel, tr("CSVで保存：")), 0, wxALIGN_CENTER_VERTICAL);
    export_runs_ = new wxButton(panel, wxID_ANY, tr("記録…"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, kExportRunsName);
    export_days_ = new wxButton(panel, wxID_ANY, tr("日ごとの合計…"), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, kExportDaysName);
    export_tasks_ = new wxButton(panel, wxID_ANY, tr("作業内容ごとの合計…"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, kExportTasksName);
    export_row->Add(export_runs_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    export_row->Add(export_days_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    export_row->Add(export_tasks_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    // The year at a glance is a window of its own, read only once it is asked for.
    export_row->AddStretchSpacer();
    year_ = new wxButton(panel, wxID_ANY, tr("1年の作業…"), wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, kYearName);
    export_row->Add(year_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    column->Add(export_row, 0, wxEXPAND | wxALL, kGap);
}

// The handlers capture this without further care for its lifetime, as the controls they are bound
// to are children of the window and go with it.
void StatisticsWindow::bind_events() {
    // A whole refresh, because the task totals and the summary's span lines change with the span
    // as well as the chart.
    span_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { refresh(); });
    chart_->on_choose([this](int index) { on_chart_chosen(index); });
    // Steps by a day or a month, whichever the listing holds at the time of the click.
    earlier_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { step_listing(-1); });
    later_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { step_listing(1); });
    runs_->on_choose([this](int row) {
        // row is an index into listed_, since show_runs() makes one row for each run in that
        // order. Any other value clears the selection.
        if (row >= 0 && row < static_cast<int>(listed_.size())) {
            // The id is kept rather than the row, so that the selection survives a new listing in
            // which the run has moved.
            selected_id_ = listed_[row].id;
        } else {
            selected_id_.reset();
        }
        // Only the correcting controls depend on the selection, so the list is not built again
        // while it is handling the click.
        show_selection();
    });
    preset_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_preset_chosen(); });
    task_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_task_clicked(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_delete(); });
    export_runs_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { export_csv(ExportKind::Runs); });
    export_days_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { export_csv(ExportKind::Days); });
    export_tasks_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { export_csv(ExportKind::Tasks); });
    year_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { show_year_window(history_); });
    // The toolkit knows a label's size in a font of its own (the figures' larger one) only once
    // the window is on the screen: the window fits its content again then.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // The event comes on hiding too, when there is nothing to fit. Skip() passes it on to the
        // handlers wx has of its own.
        if (event.IsShown()) fit_content();
        event.Skip();
    });
    close_on_escape(this, [this] { Close(); });
    // The date may have turned since the window was last looked at, or the goal been saved.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // Checked only when the window becomes active, not when it loses focus. The date is
        // compared first, so the saved goal is looked up only if the day is still the same.
        if (event.GetActive() && (today() != shown_today_ || goal_saved_since())) refresh();
        event.Skip();
    });
}
