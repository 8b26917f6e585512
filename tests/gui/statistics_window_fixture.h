// What the statistics window's tests share: a window over a real history in the test's folder,
// and the ways a person reads and uses its controls.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "statistics_chart.h"
#include "statistics_chart_colours.h"
#include "statistics_runs_list.h"
#include "statistics_task_totals.h"
#include "statistics_text.h"
#include "statistics_window.h"
#include "task_dialog.h"
#include "test_timer.h"
#include "window_colours.h"
#include "window_pictures.h"

namespace statistics_window_test {

using namespace std::chrono_literals;
using W = StatisticsWindow;

class StatisticsWindowTest : public ::testing::Test {
protected:
    // The windows go before the history they follow.
    void TearDown() override { close_all_windows(); }

    W* open_window() {
        show_statistics_window(fixture.history());
        W* window = open_windows<W>().front();
        wait_until([window] { return window->IsShownOnScreen(); });
        return window;
    }

    // Two work runs and a break today, a run of unknown preset, a work run on each of the two
    // days before, and one forty days back.
    void fill_days() {
        const Date today = fixture.today();
        fixture.record(today, 9, 0, 25, Preset::Work);
        fixture.record(today, 9, 30, 5, Preset::ShortBreak);
        fixture.record(today, 9, 40, 25, Preset::Work);
        fixture.record(today, 13, 0, 25, std::nullopt);
        fixture.record(today.plus_days(-1), 10, 0, 30, Preset::Work);
        fixture.record(today.plus_days(-2), 10, 0, 30, Preset::Work);
        fixture.record(today.plus_days(-40), 10, 0, 60, Preset::Work);
    }

    WorkDir dir{config_with({})};
    HistoryFixture fixture{dir.path()};
};

inline std::string label(wxWindow* window, const char* name) {
    return named<wxStaticText>(window, name)->GetLabel().utf8_string();
}

// A person choosing from a choice control: the selection changes and the control reports it.
inline void choose(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(item);
    chosen.SetEventObject(choice);
    choice->ProcessWindowEvent(chosen);
}

inline void choose_span(W* window, W::Span span) {
    choose(named<wxChoice>(window, W::kRangeName), static_cast<int>(span));
}

// The rows of the runs' list as shown: start, end, minutes, preset and task, tab-separated.
inline std::vector<std::string> rows(W* window) {
    auto* list = named<RunsList>(window, W::kRunsName);
    std::vector<std::string> shown;
    for (int row = 0; row < list->row_count(); ++row) {
        std::string line;
        for (int column = 0; column < RunsList::kColumns; ++column) {
            line += (column > 0 ? "\t" : "") + list->cell(row, column).utf8_string();
        }
        shown.push_back(line);
    }
    return shown;
}

// A real click on a row of the runs' list.
inline void click_row(W* window, int row) {
    auto* list = named<RunsList>(window, W::kRunsName);
    // Where rows stand once the table has laid out what it was last given.
    settle_input();
    const wxRect rect = list->row_rect(row);
    ASSERT_FALSE(rect.IsEmpty());
    const wxPoint at = list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2));
    wxUIActionSimulator().MouseMove(at);
    wait_for(30ms);
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(wait_until([list, row] { return list->selected_row() == row; })) << row;
}

// The pointer over bar index of the chart, through the X server.
inline void point_at_bar(W* window, int index) {
    auto* chart = named<StatisticsChart>(window, W::kChartName);
    const wxRect slot = chart->slot(index);
    wxUIActionSimulator().MouseMove(
        chart->ClientToScreen(wxPoint(slot.x + slot.width / 2, slot.GetBottom() - 2)));
    wait_for(30ms);
}

}  // namespace statistics_window_test
