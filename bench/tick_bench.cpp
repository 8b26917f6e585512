// Tick accuracy under a real event loop: the program's session clock against a plain periodic
// wxTimer, side by side in one run, each updating a label as the countdown does.
//   tick_bench TICKS
// prints, for each, the error of every tick against its ideal time (start + k s): median and max
// of its size, and the error of the last tick.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "toolkit_clock.h"

namespace {

using Clock = std::chrono::steady_clock;
enum { kPeriodic = 2 };

struct Series {
    Clock::time_point start;
    std::vector<double> errors_ms;

    void record() {
        const auto k = static_cast<long>(errors_ms.size()) + 1;
        const auto ideal = start + std::chrono::seconds(k);
        errors_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - ideal).count());
    }
    void print(const char* name) const {
        std::vector<double> sizes;
        for (double e : errors_ms) sizes.push_back(std::fabs(e));
        std::sort(sizes.begin(), sizes.end());
        std::printf("%s_ticks=%zu %s_median_ms=%.2f %s_max_ms=%.2f %s_end_ms=%.2f ", name,
                    errors_ms.size(), name, sizes[sizes.size() / 2], name, sizes.back(), name,
                    errors_ms.back());
    }
};

class Bench : public wxFrame {
public:
    explicit Bench(int ticks)
        : wxFrame(nullptr, wxID_ANY, "tick bench"),
          ticks_(ticks),
          label_(new wxStaticText(this, wxID_ANY, "00:00")),
          periodic_(this, kPeriodic) {
        Bind(
            wxEVT_TIMER, [this](wxTimerEvent&) { on_tick(periodic_series_); }, kPeriodic);
        Show();
        scheduled_series_.start = Clock::now();
        scheduled_.start_ticks([this] { on_tick(scheduled_series_); });
        // Half a second apart, so that neither timer's ticks wait behind the other's.
        CallAfter([this] {
            wxMilliSleep(500);
            periodic_series_.start = Clock::now();
            periodic_.Start(1000);
        });
    }

private:
    void on_tick(Series& series) {
        series.record();
        label_->SetLabel(wxString::Format("%02d:%02d",
                                          static_cast<int>(series.errors_ms.size()) / 60,
                                          static_cast<int>(series.errors_ms.size()) % 60));
        const int done = static_cast<int>(
            std::min(scheduled_series_.errors_ms.size(), periodic_series_.errors_ms.size()));
        if (done >= ticks_) {
            scheduled_.stop_ticks();
            periodic_.Stop();
            scheduled_series_.print("scheduled");
            periodic_series_.print("periodic");
            std::printf("\n");
            std::fflush(stdout);
            Close(true);
        }
    }

    int ticks_;
    wxStaticText* label_;
    ToolkitClock scheduled_;
    wxTimer periodic_;
    Series scheduled_series_;
    Series periodic_series_;
};

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        const int ticks = argc > 1 ? std::atoi(argv[1].c_str()) : 120;
        new Bench(ticks);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(BenchApp);
