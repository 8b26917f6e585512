// What the day's copy of ten years of runs (about 40,000) costs the windows: the main loop's
// longest wait, seen by a probe timer firing every 2 ms beside the timer's window, while nothing
// runs, while the running timer makes the copy a step at a time, and while a copy is made in one
// call for comparison.
//   history_backup_window_bench DIR — DIR a fresh folder on the disk; prints the longest gap
//   between two probes in each phase and the stepped copy's time from request to file, in ms.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "daily_history_backup.h"
#include "history_file.h"
#include "run_history.h"
#include "ten_years.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

class BackupWindowBench : public wxApp {
public:
    bool OnInit() override {
        if (argc != 2) return false;
        history_ = std::make_unique<RunHistory>(argv[1].utf8_string());
        today_ = history_->zone().today(std::chrono::system_clock::now());
        const std::vector<std::string> log = ten_years_of_log(today_);
        const HistoryOpening opening = history_->open(log, {25, 5, 15}, "bench");
        if (opening.error || opening.import_error) return false;
        std::printf("window_backup_rows=%zu\n", log.size());
        backup_ = std::make_unique<DailyHistoryBackup>(*history_);

        SetExitOnFrameDelete(false);
        auto* main = new wxFrame(nullptr, wxID_ANY, L"なぎタイマー");
        new wxButton(main, wxID_ANY, L"25分");
        main->Show();
        probe_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { probed(); });
        probe_.Start(2);
        phase_ = Clock::now();
        return true;
    }

private:
    // One probe: the gap since the last, and the phases in turn, each a second or so.
    void probed() {
        const Clock::time_point now = Clock::now();
        if (last_ != Clock::time_point()) gap_ = std::max(gap_, ms_between(last_, now));
        last_ = now;
        if (step_ == 0 && ms_between(phase_, now) > 1000) {
            std::printf("window_idle_gap_ms=%.1f\n", gap_);
            next_phase(now);
            backup_->when_due();
        } else if (step_ == 1 && wxFileExists(backup_path(target(), today_))) {
            std::printf("window_stepped_copy_ms=%.1f window_stepped_gap_ms=%.1f\n",
                        ms_between(phase_, now), gap_);
            next_phase(now);
        } else if (step_ == 2 && ms_between(phase_, now) > 500) {
            next_phase(now);
            CallAfter([this] { history_->store()->back_up(today_.plus_days(1), -1); });
        } else if (step_ == 3 && ms_between(phase_, now) > 500) {
            std::printf("window_one_call_gap_ms=%.1f\n", gap_);
            std::fflush(stdout);
            probe_.Stop();
            backup_.reset();
            history_.reset();
            ExitMainLoop();
        }
    }

    void next_phase(Clock::time_point now) {
        ++step_;
        gap_ = 0;
        phase_ = now;
    }

    std::string target() const { return history_->folder() + "/" + kHistoryFileName; }

    std::unique_ptr<RunHistory> history_;
    std::unique_ptr<DailyHistoryBackup> backup_;
    Date today_;
    wxTimer probe_;
    int step_ = 0;
    Clock::time_point phase_;
    Clock::time_point last_;
    double gap_ = 0;
};

}  // namespace

wxIMPLEMENT_APP(BackupWindowBench);
