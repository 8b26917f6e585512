#include "statistics_window.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <chrono>

#include "atomic_write.h"
#include "bar_chart.h"
#include "history_csv.h"
#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 6;
constexpr int kBarDays7 = 7;
constexpr int kBarDays30 = 30;
constexpr int kBarMonths = 12;
// In the 30-day chart every fifth day, counted back from today, is labelled.
constexpr int kLabelEvery = 5;

enum Column { kStartColumn, kEndColumn, kMinutesColumn, kPresetColumn };

std::string words(const char* source) { return tr(source).utf8_string(); }

wxStaticText* text(wxWindow* parent, const wxString& label, const char* name = "") {
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

}  // namespace

StatisticsWindow::StatisticsWindow(RunHistory& history)
    : wxFrame(nullptr, wxID_ANY, tr("統計"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      history_(history),
      day_(today()) {
    build();
    refresh();
    fit_content();
    Centre();
    history_.add_observer(this);
}

void StatisticsWindow::fit_content() {
    wxWindow* panel = GetChildren().front();
    const wxSize needed = panel->GetSizer()->GetMinSize();
    SetMinClientSize(needed);
    const wxSize now = GetClientSize();
    if (needed.x > now.x || needed.y > now.y)
        SetClientSize(wxSize(std::max(needed.x, now.x), std::max(needed.y, now.y)));
    panel->Layout();
}

StatisticsWindow::~StatisticsWindow() { history_.remove_observer(this); }

Date StatisticsWindow::today() const {
    return history_.zone().today(std::chrono::system_clock::now());
}

void StatisticsWindow::build() {
    auto* panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);

    // The summary: a caption and its figure side by side, two to a row, all plain labels that a
    // screen reader reads out.
    auto* summary = new wxFlexGridSizer(2, 4, kGap, kGap);
    summary->AddGrowableCol(1);
    summary->AddGrowableCol(3);
    // Larger rather than bold: a bold face is another font file to load, a third of the time
    // the window takes to appear the first time.
    const wxFont figure_font = GetFont().Larger();
    const std::pair<wxString, const char*> cells[] = {{tr("今日"), kTodayName},
                                                      {tr("今週"), kWeekName},
                                                      {tr("今月"), kMonthName},
                                                      {tr("連続"), kStreakName}};
    wxStaticText** figures[] = {&today_, &week_, &month_, &streak_};
    for (int i = 0; i < 4; ++i) {
        wxStaticText* caption = text(panel, cells[i].first);
        caption->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        summary->Add(caption, 0, wxALIGN_CENTER_VERTICAL | (i % 2 == 1 ? wxLEFT : 0), 3 * kGap);
        *figures[i] = text(panel, wxString(), cells[i].second);
        (*figures[i])->SetFont(figure_font);
        summary->Add(*figures[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    column->Add(summary, 0, wxEXPAND | wxALL, 2 * kGap);

    auto* span_row = new wxBoxSizer(wxHORIZONTAL);
    span_row->Add(text(panel, tr("作業と休憩の時間")), 0, wxALIGN_CENTER_VERTICAL);
    span_row->AddStretchSpacer();
    const wxString spans[] = {tr("7日間"), tr("30日間"), tr("12か月")};
    span_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, spans, 0,
                         wxDefaultValidator, kRangeName);
    span_->SetSelection(static_cast<int>(Span::Days7));
    span_row->Add(span_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(span_row, 0, wxEXPAND | wxLEFT | wxRIGHT, 2 * kGap);

    chart_ = new BarChart(panel, kChartName);
    column->Add(chart_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);

    auto* day_row = new wxBoxSizer(wxHORIZONTAL);
    earlier_ = new wxButton(panel, wxID_ANY, L"◀", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                            wxDefaultValidator, kEarlierName);
    earlier_->SetToolTip(tr("前の日"));
    day_label_ = text(panel, wxString(), kDayName);
    later_ = new wxButton(panel, wxID_ANY, L"▶", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                          wxDefaultValidator, kLaterName);
    later_->SetToolTip(tr("次の日"));
    day_row->Add(earlier_, 0, wxALIGN_CENTER_VERTICAL);
    day_row->Add(day_label_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kGap);
    day_row->Add(later_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(day_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * kGap);

    runs_ = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 130)),
                           wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, kRunsName);
    runs_->InsertColumn(kStartColumn, tr("開始"), wxLIST_FORMAT_LEFT, FromDIP(90));
    runs_->InsertColumn(kEndColumn, tr_in("column", "終了"), wxLIST_FORMAT_LEFT, FromDIP(90));
    runs_->InsertColumn(kMinutesColumn, tr("分"), wxLIST_FORMAT_RIGHT, FromDIP(50));
    runs_->InsertColumn(kPresetColumn, tr("種類"), wxLIST_FORMAT_LEFT, FromDIP(130));
    column->Add(runs_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);

    auto* fix_row = new wxBoxSizer(wxHORIZONTAL);
    fix_row->Add(text(panel, tr("選んだ記録の種類：")), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString presets;
    for (const Preset preset : kPresets) presets.Add(tr(facts_of(preset).kind));
    preset_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, presets, 0,
                           wxDefaultValidator, kPresetName);
    fix_row->Add(preset_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    fix_row->AddStretchSpacer();
    delete_ = new wxButton(panel, wxID_ANY, tr("削除…"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, kDeleteName);
    fix_row->Add(delete_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(fix_row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);

    auto* export_row = new wxBoxSizer(wxHORIZONTAL);
    export_row->Add(text(panel, tr("CSVで保存：")), 0, wxALIGN_CENTER_VERTICAL);
    export_runs_ = new wxButton(panel, wxID_ANY, tr("記録…"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, kExportRunsName);
    export_days_ = new wxButton(panel, wxID_ANY, tr("日ごとの合計…"), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, kExportDaysName);
    export_row->Add(export_runs_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    export_row->Add(export_days_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
    column->Add(export_row, 0, wxEXPAND | wxALL, kGap);

    problem_ = text(panel, wxString(), kProblemName);
    problem_->SetForegroundColour(*wxRED);
    problem_->Hide();
    column->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * kGap);

    panel->SetSizer(column);

    span_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { refresh(); });
    chart_->on_choose([this](int index) { on_chart_chosen(index); });
    earlier_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { choose_day(day_.plus_days(-1)); });
    later_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { choose_day(day_.plus_days(1)); });
    runs_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        const long row = event.GetIndex();
        if (row >= 0 && row < static_cast<long>(listed_.size())) selected_id_ = listed_[row].id;
        show_selection();
    });
    runs_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
        selected_id_.reset();
        show_selection();
    });
    preset_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { on_preset_chosen(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_delete(); });
    export_runs_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { export_csv(false); });
    export_days_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { export_csv(true); });
    // The toolkit knows a label's size in a font of its own (the figures' larger one) only once
    // the window is on the screen: the window fits its content again then.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) fit_content();
        event.Skip();
    });
    // The date may have turned since the window was last looked at.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive() && today() != shown_today_) refresh();
        event.Skip();
    });
}

void StatisticsWindow::choose_day(Date day) {
    day_ = std::min(day, today());
    day_chosen_ = day_ != today();
    selected_id_.reset();
    refresh();
}

void StatisticsWindow::refresh() {
    const Date now = today();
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
    show_runs(*store);
}

void StatisticsWindow::show_problem(const wxString& problem) {
    for (wxStaticText* figure : {today_, week_, month_, streak_}) figure->SetLabel(L"—");
    chart_->set_bars({}, -1);
    bar_days_.clear();
    listed_.clear();
    runs_->DeleteAllItems();
    day_label_->SetLabel(wxString());
    for (wxWindow* control : std::initializer_list<wxWindow*>{span_, earlier_, later_, preset_,
                                                              delete_, export_runs_, export_days_})
        control->Disable();
    problem_->SetLabel(problem);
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
        for (wxStaticText* figure : {today_, week_, month_, streak_}) figure->SetLabel(L"—");
        return;
    }
    today_->SetLabel(from_utf8(work_text(summary->today)));
    week_->SetLabel(from_utf8(work_text(summary->week)));
    month_->SetLabel(from_utf8(work_text(summary->month)));
    streak_->SetLabel(
        wxString::Format(tr_plural("%d日", "%d日", summary->streak.days), summary->streak.days));
    // A figure wider than before must not be cut off.
    fit_content();
}

void StatisticsWindow::show_chart(HistoryStore& store) {
    const Date now = today();
    const auto span = static_cast<Span>(span_->GetSelection());
    std::vector<ChartBar> bars;
    bar_days_.clear();
    int selected = -1;
    if (span == Span::Months12) {
        const auto months = store.monthly(now, kBarMonths);
        if (months) {
            for (const MonthTotals& month : *months) {
                const Date first = month.first_day;
                if (first == day_.month_start()) selected = static_cast<int>(bars.size());
                const std::string heading =
                    fill(words(N_("%s年%s")), {std::to_string(first.year()), month_name(first)});
                bars.push_back({from_utf8(month_name(first)),
                                from_utf8(totals_tip(heading, month.totals)),
                                month.totals.work_minutes, month.totals.break_minutes});
                // A month's bar lists its last day (today, in this month).
                bar_days_.push_back(std::min(first.plus_months(1).plus_days(-1), now));
            }
        }
    } else {
        const int count = span == Span::Days7 ? kBarDays7 : kBarDays30;
        const auto days = store.daily(now, count);
        if (days) {
            for (const DayTotals& day : *days) {
                if (day.day == day_) selected = static_cast<int>(bars.size());
                wxString label;
                if (span == Span::Days7) {
                    label = wxString::Format(L"%d(%s)", day.day.day(),
                                             from_utf8(weekday_name(day.day)));
                } else if ((now.days() - day.day.days()) % kLabelEvery == 0) {
                    label = wxString::Format(L"%d/%d", day.day.month(), day.day.day());
                }
                bars.push_back({label, from_utf8(totals_tip(day_heading(day.day, now), day.totals)),
                                day.totals.work_minutes, day.totals.break_minutes});
                bar_days_.push_back(day.day);
            }
        }
    }
    chart_->set_bars(std::move(bars), selected);
}

void StatisticsWindow::show_runs(HistoryStore& store) {
    const Date now = today();
    day_label_->SetLabel(from_utf8(fill(words(N_("%sの記録")), {day_heading(day_, now)})));
    later_->Enable(day_ < now);
    earlier_->Enable();
    span_->Enable();
    export_runs_->Enable();
    export_days_->Enable();

    listed_.clear();
    if (const auto runs = store.runs_on(day_)) {
        // Runs of unknown preset go last, apart: they count neither as work nor as a break.
        listed_ = *runs;
        std::stable_partition(listed_.begin(), listed_.end(),
                              [](const FinishedRun& r) { return r.preset.has_value(); });
    }
    runs_->Freeze();
    runs_->DeleteAllItems();
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    long selected_row = -1;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const FinishedRun& run = listed_[i];
        const long row =
            runs_->InsertItem(static_cast<long>(i), from_utf8(clock_text(run.start, day_)));
        runs_->SetItem(row, kEndColumn, from_utf8(clock_text(run.end, day_)));
        runs_->SetItem(row, kMinutesColumn, wxString::Format("%ld", run.minutes));
        if (!run.preset) {
            runs_->SetItem(row, kPresetColumn, tr("不明（集計外）"));
            runs_->SetItemTextColour(row, grey);
        } else {
            runs_->SetItem(row, kPresetColumn, from_utf8(preset_name(run.preset)));
        }
        if (selected_id_ && run.id == *selected_id_) selected_row = row;
    }
    if (selected_row >= 0) {
        runs_->SetItemState(selected_row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    } else {
        selected_id_.reset();
    }
    runs_->Thaw();
    show_selection();
}

std::optional<FinishedRun> StatisticsWindow::selected_run() const {
    if (!selected_id_) return std::nullopt;
    for (const FinishedRun& run : listed_) {
        if (run.id == *selected_id_) return run;
    }
    return std::nullopt;
}

void StatisticsWindow::show_selection() {
    const auto run = selected_run();
    preset_->Enable(run.has_value());
    delete_->Enable(run.has_value());
    preset_->SetSelection(run && run->preset ? static_cast<int>(preset_index(*run->preset))
                                             : wxNOT_FOUND);
}

void StatisticsWindow::on_chart_chosen(int index) {
    if (index < 0 || index >= static_cast<int>(bar_days_.size())) return;
    choose_day(bar_days_[index]);
}

void StatisticsWindow::on_preset_chosen() {
    const auto run = selected_run();
    const int choice = preset_->GetSelection();
    if (!run || choice == wxNOT_FOUND) return;
    const Preset preset = kPresets[choice];
    if (preset == run->preset) return;
    // The history tells every window, this one too, which then lists the change.
    if (const auto failed = history_.set_preset(run->id, preset))
        tell_failure(tr("記録の種類を変更できませんでした。"), *failed);
}

void StatisticsWindow::on_delete() {
    const auto run = selected_run();
    if (!run) return;
    const Date day = run->start.date();
    const wxString what = from_utf8(
        fill(words(N_("%s %s〜%s　%s分　%s")),
             {day_heading(day, today()), clock_text(run->start, day), clock_text(run->end, day),
              std::to_string(run->minutes), preset_name(run->preset)}));
    wxMessageDialog ask(this, tr("この記録を削除しますか？\n\n") + what, tr("記録の削除"),
                        wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    ask.SetOKCancelLabels(tr("削除"), tr("キャンセル"));
    if (ask.ShowModal() != wxID_OK) return;
    if (const auto failed = history_.remove(run->id))
        tell_failure(tr("記録を削除できませんでした。"), *failed);
}

void StatisticsWindow::export_csv(bool days) {
    HistoryStore* store = history_.store();
    if (store == nullptr) return;
    const Date now = today();
    const wxString name =
        wxString::Format(L"wbtimer-%s-%s.csv", days ? "days" : "runs", from_utf8(now.iso_text()));
    wxFileDialog ask(this, days ? tr("日ごとの合計をCSVで保存") : tr("記録をCSVで保存"),
                     wxStandardPaths::Get().GetDocumentsDir(), name,
                     tr("CSV ファイル (*.csv)|*.csv|すべてのファイル|*"),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK) return;
    const std::string path = ask.GetPath().utf8_string();
    std::string csv;
    if (days) {
        const auto all = store->all_days(now);
        if (!all) return tell_failure(tr("履歴を読み込めませんでした。"), all.error());
        csv = days_csv(*all);
    } else {
        const auto all = store->all_runs();
        if (!all) return tell_failure(tr("履歴を読み込めませんでした。"), all.error());
        csv = runs_csv(*all);
    }
    if (!write_file_atomically(path, csv)) {
        wxMessageBox(wxString::Format(tr("%s に保存できませんでした。ディスクの空きや書き込み"
                                         "権限を確認してください。"),
                                      ask.GetPath()),
                     tr("統計"), wxOK | wxICON_WARNING, this);
    }
}

void show_statistics_window(RunHistory& history) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* open = dynamic_cast<StatisticsWindow*>(window);
        if (open == nullptr || open->IsBeingDeleted()) continue;
        if (open->IsIconized()) open->Iconize(false);
        open->Show();
        open->Raise();
        return;
    }
    (new StatisticsWindow(history))->Show();
}
