// The break screen's cost: from the start of a break to every output's window drawn, and the
// memory a break leaves behind, on the display the toolkit opens (an X server, or a Wayland
// compositor with the layer-shell protocol and as many outputs as it has).
//   break_screen_bench ROUNDS — prints, as key=value pairs: the monitors covered, the first
//   break's time and the median and largest of the next ROUNDS (ms, from the start to the end of
//   the last monitor's first paint), and the resident memory (kB) before any break, after a first
//   break and after ROUNDS more.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "break_screen.h"
#include "session_stand_ins.h"

namespace {

using Clock = std::chrono::steady_clock;

long resident_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

class BreakScreenBench : public wxApp {
public:
    bool OnInit() override {
        if (argc != 2) return false;
        rounds_ = std::max(1L, std::atol(argv[1].utf8_str()));
        rig_ = std::make_unique<SessionRig>(std::map<std::string, std::string>{
            {"break_screen/mode", "gentle"}, {"button/btn2_time", "5"}});
        screen_ = std::make_unique<BreakScreen>(rig_->session, rig_->settings);
        SetExitOnFrameDelete(false);
        // What stands on the screen before: the timer's own window.
        auto* main = new wxFrame(nullptr, wxID_ANY, L"なぎタイマー");
        main->Show();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { next(); });
        timer_.StartOnce(500);
        return true;
    }

private:
    void next() {
        if (times_.empty()) memory_before_ = resident_kb();
        if (times_.size() == 1) memory_after_first_ = resident_kb();
        if (static_cast<long>(times_.size()) == rounds_ + 1) {
            finish();
            return;
        }
        start_ = Clock::now();
        rig_->session.start(Preset::ShortBreak, StartedBy::Button);
        const std::vector<BreakScreenWindow*>& windows = screen_->windows();
        painted_.assign(windows.size(), false);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // The ground is its panel's, over the whole window: its first paint is the window's.
            wxWindow* panel = windows[i]->GetChildren().front();
            panel->Bind(wxEVT_PAINT, [this, i](wxPaintEvent& event) {
                event.Skip();
                if (painted_.size() <= i || painted_[i]) return;
                painted_[i] = true;
                CallAfter([this] { one_painted(); });
            });
        }
        monitors_ = screen_->windows().size();
    }

    void one_painted() {
        // Once a round, when the last of its windows has painted.
        if (painted_.empty() || std::count(painted_.begin(), painted_.end(), true) !=
                                    static_cast<long>(painted_.size()))
            return;
        painted_.clear();
        times_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
        // The break ends, and the screen with it. The memory is read once the screen has given
        // back what its windows drew into (a second after they went).
        rig_->session.start(Preset::Work, StartedBy::Button);
        const bool read_next =
            times_.size() == 1 || static_cast<long>(times_.size()) == rounds_ + 1;
        timer_.StartOnce(read_next ? 2000 : 50);
    }

    void finish() {
        std::vector<double> later(times_.begin() + 1, times_.end());
        std::sort(later.begin(), later.end());
        std::printf(
            "monitors=%zu first_ms=%.1f median_ms=%.1f max_ms=%.1f rss_before_kb=%ld "
            "rss_after_first_kb=%ld rss_after_rounds_kb=%ld rounds=%ld\n",
            monitors_, times_.front(), later[later.size() / 2], later.back(), memory_before_,
            memory_after_first_, resident_kb(), rounds_);
        std::fflush(stdout);
        screen_.reset();
        ExitMainLoop();
    }

    long rounds_ = 50;
    std::unique_ptr<SessionRig> rig_;
    std::unique_ptr<BreakScreen> screen_;
    wxTimer timer_;
    Clock::time_point start_;
    std::vector<bool> painted_;  // each window of the break that shows, by its first paint
    std::size_t monitors_ = 0;
    std::vector<double> times_;
    long memory_before_ = 0;  // before any break: the timer as it stands all day
    long memory_after_first_ = 0;
};

}  // namespace

wxIMPLEMENT_APP(BreakScreenBench);
