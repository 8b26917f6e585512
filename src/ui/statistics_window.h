// 統計: what the history adds up to (today, this week, this month, the streak), a chart of the
// last days or months with the work of each task beside it, the runs of one day to correct (their
// kind and task) or delete, and the exports. It follows the
// history as this process changes it, and has no owner: it may outlive the main window.
#pragma once

#include <wx/frame.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "calendar.h"
#include "command_line.h"
#include "finished_run.h"
#include "goal_settings.h"
#include "run_history.h"

class StatisticsChart;
class RunsList;
class TaskTotalsList;
class wxButton;
class wxChoice;
class wxStaticText;

class StatisticsWindow : public wxFrame, private HistoryObserver {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kTodayName = "stats_today";
    static constexpr const char* kWeekName = "stats_week";
    static constexpr const char* kMonthName = "stats_month";
    static constexpr const char* kStreakName = "stats_streak";
    static constexpr const char* kGoalName = "stats_goal";
    static constexpr const char* kGoalStreakName = "stats_goal_streak";
    static constexpr const char* kFinishedName = "stats_finished";
    static constexpr const char* kBreaksTakenName = "stats_breaks_taken";
    static constexpr const char* kRangeName = "stats_range";
    static constexpr const char* kChartName = "stats_chart";
    static constexpr const char* kTasksName = "stats_tasks";
    static constexpr const char* kEarlierName = "stats_earlier";
    static constexpr const char* kDayName = "stats_day";
    static constexpr const char* kLaterName = "stats_later";
    static constexpr const char* kRunsName = "stats_runs";
    static constexpr const char* kPresetName = "stats_preset";
    static constexpr const char* kTaskName = "stats_task";
    static constexpr const char* kDeleteName = "stats_delete";
    static constexpr const char* kExportRunsName = "stats_export_runs";
    static constexpr const char* kExportDaysName = "stats_export_days";
    static constexpr const char* kExportTasksName = "stats_export_tasks";
    static constexpr const char* kProblemName = "stats_problem";
    static constexpr const char* kYearName = "stats_year";

    // The chart's spans, in the order the choice offers them.
    enum class Span { Days7 = 0, Days30 = 1, Months12 = 2 };

    // history must outlive the window (the timer's does).
    explicit StatisticsWindow(RunHistory& history);
    ~StatisticsWindow() override;

    // The day whose runs are listed; today until another is chosen. While a month is listed, its
    // first day.
    Date day() const { return day_; }
    bool lists_month() const { return month_listed_; }
    void choose_day(Date day);
    // Lists the runs of the month that starts on first.
    void choose_month(Date first);
    // The runs listed, top to bottom: the day's (or month's) runs in the order they started, then
    // those of unknown preset.
    const std::vector<FinishedRun>& listed_runs() const { return listed_; }

private:
    void history_changed() override { refresh(); }

    // The controls (statistics_window_build.cpp).
    void build();
    void build_summary(wxWindow* panel, wxSizer* column);
    void build_chart(wxWindow* panel, wxSizer* column);
    void build_runs(wxWindow* panel, wxSizer* column);
    void build_corrections(wxWindow* panel, wxSizer* column);
    void build_exports(wxWindow* panel, wxSizer* column);
    void bind_events();
    void fit_content();
    void refresh();
    void show_problem(const wxString& text);
    void show_summary(HistoryStore& store);
    // The goal's row and the span's lines under the summary (statistics_window_summary.cpp).
    void build_summary_lines(wxWindow* panel, wxSizer* column);
    void show_goal(HistoryStore& store, const Totals& today);
    // Whether config.ini on disk sets another goal than the one shown (saved since).
    bool goal_saved_since() const;
    void show_span_lines(HistoryStore& store);
    void show_chart(HistoryStore& store);
    void show_tasks(HistoryStore& store);
    void show_runs(HistoryStore& store);
    void show_selection();
    void step_listing(int by);
    Date today() const;
    std::optional<FinishedRun> selected_run() const;

    void on_chart_chosen(int index);
    void on_preset_chosen();
    void on_task_clicked();
    void on_delete();
    void export_csv(ExportKind kind);
    void tell_failure(const wxString& what, const HistoryError& error);

    RunHistory& history_;
    Date day_;
    bool day_chosen_ = false;     // by the user: kept when the date changes
    bool month_listed_ = false;   // the whole month of day_ is listed
    Date shown_today_;            // the day the figures were counted up to
    std::vector<Date> bar_days_;  // the day (or the month's first) a click on each bar chooses
    std::vector<FinishedRun> listed_;
    std::optional<std::int64_t> selected_id_;

    wxStaticText* today_ = nullptr;
    wxStaticText* week_ = nullptr;
    wxStaticText* month_ = nullptr;
    wxStaticText* streak_ = nullptr;
    std::vector<wxWindow*> goal_row_;  // its captions and figures, shown while there is a goal
    wxStaticText* goal_ = nullptr;
    wxStaticText* goal_streak_ = nullptr;
    GoalSettings shown_goal_;
    wxStaticText* finished_ = nullptr;
    wxStaticText* breaks_taken_ = nullptr;
    wxChoice* span_ = nullptr;
    StatisticsChart* chart_ = nullptr;
    TaskTotalsList* tasks_ = nullptr;
    wxButton* earlier_ = nullptr;
    wxStaticText* day_label_ = nullptr;
    wxButton* later_ = nullptr;
    RunsList* runs_ = nullptr;
    wxChoice* preset_ = nullptr;
    wxButton* task_ = nullptr;
    wxButton* delete_ = nullptr;
    wxButton* export_runs_ = nullptr;
    wxButton* export_days_ = nullptr;
    wxButton* export_tasks_ = nullptr;
    wxButton* year_ = nullptr;  // opens the year at a glance
    wxStaticText* problem_ = nullptr;
};

// Raises the open statistics window, or opens one.
void show_statistics_window(RunHistory& history);
