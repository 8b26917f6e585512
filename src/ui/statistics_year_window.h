// 1年の作業: the year at a glance, opened from the statistics window. A map of the last 53 weeks,
// each day shaded by its work, and the hours of the week over the same days; both follow the
// history as this process changes it. Its own window, built and read only when asked for, so
// that the statistics window opens as quickly as before and keeps its layout; one at a time, no
// owner.
#pragma once

#include <wx/frame.h>

#include <optional>

#include "calendar.h"
#include "run_history.h"

class ShadedGrid;
class wxStaticText;

class StatisticsYearWindow : public wxFrame, private HistoryObserver {
public:
    static constexpr const char* kMapName = "year_map";
    static constexpr const char* kHoursName = "year_hours";
    static constexpr const char* kProblemName = "year_problem";

    // history must outlive the window (the timer's does).
    explicit StatisticsYearWindow(RunHistory& history);
    ~StatisticsYearWindow() override;

    // The last day the map shows.
    Date shown_today() const { return shown_today_; }

private:
    void history_changed() override { refresh(); }
    void refresh();
    void show_problem(const std::optional<HistoryError>& error);
    Date today() const;

    RunHistory& history_;
    Date shown_today_;
    ShadedGrid* map_ = nullptr;
    ShadedGrid* hours_ = nullptr;
    wxStaticText* problem_ = nullptr;
};

// Raises the open year window, or opens one.
void show_year_window(RunHistory& history);
