// The session and the runs it cut short: another start over a period, or the window closing
// with it, keeps the run in the history apart from the finished runs, with the minutes it really
// counted; the log keeps finished runs only.
#include "timer_session.h"

namespace {

// Less than this counted is no run worth keeping: a start corrected at once.
constexpr long kFewestSecondsKept = 60;

}  // namespace

void TimerSession::keep_cut_short(const PeriodRun& run, AbandonReason why) {
    // A period that gave way to the one that ended going on (an extension, a postpone) was never
    // the user's: the run that ended is the one, and a postponed break is no break.
    if (why == AbandonReason::CarriedOn) return;
    const long counted = std::max(0L, run.minutes * 60 - countdown_.counter());
    if (counted < kFewestSecondsKept) return;
    PeriodRun cut = completed_run(clock_.now());
    cut.minutes = counted / 60;
    const CutShort how =
        why == AbandonReason::WindowClosed ? CutShort::WindowClosed : CutShort::AnotherStart;
    // A history that is missing said why when it opened; one that refuses is told as for any run.
    if (recorder_.record_cut_short(cut, how) == RunRecorder::Result::Failed)
        tell([](SessionObserver& o) { o.run_not_stored(RunStore::History); });
}
