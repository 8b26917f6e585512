// The statistics window's time to first paint over a history made by make_history, as the running
// timer opens it, its main window already on the screen: the first in the process opens the
// history too (SQLite loaded, the file checked), as the timer's first statistics window does.
//   statistics_window_bench DIR ROUNDS [year] — DIR holds the history; prints the first window's
//   time in this process and the median of the next ROUNDS, in ms: from the request to the end
//   of the paint that first shows the chart (the summary, chart and list filled). With year, also
//   the year at a glance's, opened from each statistics window once it has painted: from the
//   request to the end of the paint that first shows its map (the days and the hours read).
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "run_history.h"
#include "scoped_env.h"
#include "statistics_window.h"
#include "statistics_year_window.h"

namespace {

using Clock = std::chrono::steady_clock;

class StatisticsBench : public wxApp {
public:
    bool OnInit() override {
        if (argc != 3 && !(argc == 4 && argv[3] == "year")) return false;
        year_ = argc == 4;
        folder_ = argv[1].utf8_string();
        rounds_ = std::max(1L, std::atol(argv[2].utf8_str()));
        history_ = std::make_unique<RunHistory>(folder_);
        SetExitOnFrameDelete(false);
        // What stands on the screen before: the timer's own window.
        auto* main = new wxFrame(nullptr, wxID_ANY, L"なぎタイマー");
        new wxButton(main, wxID_ANY, L"25分");
        main->Show();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { open(); });
        timer_.StartOnce(500);
        return true;
    }

private:
    void open() {
        painted_ = false;
        start_ = Clock::now();
        if (!history_->opened()) {
            // With no log to take over: the history holds every run already.
            const HistoryOpening opening = history_->open({}, {25, 5, 15}, "bench");
            if (opening.error || opening.import_error || !history_->store()) std::exit(1);
        }
        show_statistics_window(*history_);
        window_ = nullptr;
        for (wxWindow* w : wxTopLevelWindows) {
            if (auto* s = dynamic_cast<StatisticsWindow*>(w)) window_ = s;
        }
        wxWindow* chart = wxWindow::FindWindowByName(StatisticsWindow::kChartName, window_);
        chart->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (painted_) return;
            painted_ = true;
            // After the chart has drawn itself, with the rest of the window in the same frame.
            CallAfter([this] { shown(); });
        });
    }

    void shown() {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        if (first_ < 0) {
            first_ = ms;
        } else {
            times_.push_back(ms);
        }
        if (year_) {
            open_year();
            return;
        }
        next_round();
    }

    void open_year() {
        year_painted_ = false;
        year_start_ = Clock::now();
        show_year_window(*history_);
        for (wxWindow* w : wxTopLevelWindows) {
            auto* y = dynamic_cast<StatisticsYearWindow*>(w);
            if (y != nullptr && !y->IsBeingDeleted()) year_window_ = y;
        }
        wxWindow* map = wxWindow::FindWindowByName(StatisticsYearWindow::kMapName, year_window_);
        map->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (year_painted_) return;
            year_painted_ = true;
            CallAfter([this] {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - year_start_).count();
                (year_first_ < 0 ? year_first_ : year_times_.emplace_back()) = ms;
                year_window_->Destroy();
                next_round();
            });
        });
    }

    void next_round() {
        window_->Destroy();
        if (static_cast<long>(times_.size()) < rounds_) {
            timer_.StartOnce(200);
            return;
        }
        std::sort(times_.begin(), times_.end());
        std::printf("statistics_first_paint_ms=%.1f statistics_paint_median_ms=%.1f\n", first_,
                    times_[times_.size() / 2]);
        if (year_) {
            std::sort(year_times_.begin(), year_times_.end());
            std::printf("year_first_paint_ms=%.1f year_paint_median_ms=%.1f\n", year_first_,
                        year_times_[year_times_.size() / 2]);
        }
        std::fflush(stdout);
        history_.reset();
        ExitMainLoop();
    }

    std::string folder_;
    long rounds_ = 1;
    std::unique_ptr<RunHistory> history_;
    wxTimer timer_;
    StatisticsWindow* window_ = nullptr;
    bool painted_ = false;
    Clock::time_point start_;
    double first_ = -1;
    std::vector<double> times_;
    bool year_ = false;
    StatisticsYearWindow* year_window_ = nullptr;
    bool year_painted_ = false;
    Clock::time_point year_start_;
    double year_first_ = -1;
    std::vector<double> year_times_;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(StatisticsBench);

int main(int argc, char** argv) {
    // Days end at midnight in Tokyo, whatever the machine's zone.
    const ScopedEnv zone("TZ", "JST-9");
    return wxEntry(argc, argv);
}
