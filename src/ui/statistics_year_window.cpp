/*
 * Builds a frame with two shaded grids and a hidden problem line, and fills both grids from one
 * read of the history. Construction, a history change and activation on a new date all go through
 * refresh(), which either fills the grids or shows the problem and empties them. The window
 * observes the history from the end of its constructor until its destructor. show_year_window()
 * looks for an open window before making another.
 */
#include "statistics_year_window.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>

#include "screen_room.h"
#include "statistics_shaded_grid.h"
#include "statistics_week_hours.h"
#include "statistics_year_map.h"
#include "ui_text.h"
#include "window_keys.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 6;

wxStaticText* caption(wxWindow* parent, const wxString& label) {
    return new wxStaticText(parent, wxID_ANY, label);
}

}  // namespace

StatisticsYearWindow::StatisticsYearWindow(RunHistory& history)
    : wxFrame(nullptr, wxID_ANY, tr("1年の作業"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE),
      history_(history) {
    auto* panel = new FittingPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString map_caption = tr("この1年の作業時間");
    column->Add(caption(panel, map_caption), 0, wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    map_ = new ShadedGrid(panel, map_caption, ShadedGrid::Walk::Days, wxSize(12, 12), kMapName);
    column->Add(map_, 0, wxEXPAND | wxALL, kGap);
    const wxString hours_caption = tr("曜日と時間帯ごとの作業時間（この1年）");
    column->Add(caption(panel, hours_caption), 0, wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    hours_ =
        new ShadedGrid(panel, hours_caption, ShadedGrid::Walk::Table, wxSize(30, 16), kHoursName);
    column->Add(hours_, 0, wxEXPAND | wxALL, kGap);
    problem_ = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                kProblemName);
    problem_->SetForegroundColour(*wxRED);
    problem_->Hide();
    column->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * kGap);
    panel->SetSizer(column);

    // Filled before the window is fitted, so that the fit measures real content.
    refresh();
    fit_within_screen(*this, *panel, true);
    Centre();
    keep_on_screen(*this);
    close_on_escape(this, [this] { Close(); });
    // The date may have turned since the window was last looked at.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive() && today() != shown_today_) refresh();
        event.Skip();
    });
    // Registered last, once the grids and the problem line that refresh() writes to exist.
    history_.add_observer(this);
}

StatisticsYearWindow::~StatisticsYearWindow() { history_.remove_observer(this); }

Date StatisticsYearWindow::today() const {
    return history_.zone().today(std::chrono::system_clock::now());
}

void StatisticsYearWindow::refresh() {
    const Date now = today();
    // Set even when the read below fails, so activation alone does not read again until the date
    // changes.
    shown_today_ = now;
    HistoryStore* store = history_.store();
    if (store == nullptr) {
        show_problem(history_.error());
    } else if (const auto year = store->year_between(year_map_first_day(now), now); !year) {
        show_problem(year.error());
    } else {
        problem_->Hide();
        map_->set_content(year_map_content(year->days, now));
        hours_->set_content(week_hours_content(year->hours));
        return;
    }
    // Reached only after a problem: emptying both grids keeps old figures from standing beside the
    // message.
    map_->set_content(year_map_content({}, now));
    hours_->set_content(week_hours_content({}));
}

// Without an error the store is simply absent, which gets the text that the history is not open
// yet.
void StatisticsYearWindow::show_problem(const std::optional<HistoryError>& error) {
    problem_->SetLabel(
        error ? wxString::Format(tr("履歴ファイル %s を使えないため、統計はありません。"),
                                 from_utf8(error->path))
              : wxString(tr("履歴はまだ開かれていません。")));
    problem_->Show();
    // The label's size and visibility may have changed, so the panel's sizer must place its
    // children again.
    problem_->GetParent()->Layout();
}

void show_year_window(RunHistory& history) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* open = dynamic_cast<StatisticsYearWindow*>(window);
        // A closed frame can stay in the toolkit's list until its deferred deletion; raising it
        // would show a window about to vanish.
        if (open == nullptr || open->IsBeingDeleted()) continue;
        if (open->IsIconized()) open->Iconize(false);
        open->Show();
        open->Raise();
        return;
    }
    (new StatisticsYearWindow(history))->Show();
}
