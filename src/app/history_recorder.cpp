#include "history_recorder.h"

#include <wx/app.h>

#include <chrono>

#include "atomic_write.h"
#include "history_notices.h"
#include "ring_entry.h"
#include "time_text.h"

HistoryRecorder::HistoryRecorder(RunHistory& history, const IniFile& settings)
    : history_(history), settings_(settings) {}

void HistoryRecorder::prepare() {
    if (history_.opened() || opening_asked_) return;
    opening_asked_ = true;
    // Called on this handler: a recorder that goes first takes the call with it.
    CallAfter([this] { open(); });
}

void HistoryRecorder::open() {
    if (history_.opened()) return;
    const HistoryOpening opening =
        history_.open(settings_.log_entries(), preset_minutes_of(settings_),
                      local_time_stamp(std::chrono::system_clock::now()));
    // What stands in the history's way is told in front of the timer's window; whether the log
    // keeps the runs meanwhile depends on whether config.ini may be written.
    show_history_notice(history_opening_notice(opening, may_write_file(kConfigPath)),
                        wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
    backup_.when_due();
}

namespace {

// The log entry's own time points, cut to seconds as its texts are, so that the next start's
// import knows the run for the one recorded here.
FinishedRun history_run(const PeriodRun& completed, const LocalZone& zone) {
    FinishedRun run;
    run.start = zone.at(completed.started_at);
    run.end = zone.at(completed.ends_at.value_or(completed.started_at));
    run.minutes = completed.minutes;
    run.preset = completed.preset;
    run.started_by = completed.started_by;
    run.task = completed.task;
    run.ending = completed.ending;
    run.postponed = completed.postponed;
    return run;
}

}  // namespace

RunRecorder::Result HistoryRecorder::record(const PeriodRun& completed) {
    if (history_.store() == nullptr) return Result::Unavailable;
    // The first run of a day in a history open since the day before brings that day's copy.
    backup_.when_due();
    return history_.record(history_run(completed, history_.zone())).ok() ? Result::Recorded
                                                                         : Result::Failed;
}

RunRecorder::Result HistoryRecorder::replace_last(const PeriodRun& completed) {
    if (history_.store() == nullptr) return Result::Unavailable;
    return history_.replace_last(history_run(completed, history_.zone())).ok() ? Result::Recorded
                                                                               : Result::Failed;
}

RunRecorder::Result HistoryRecorder::record_cut_short(const PeriodRun& run, CutShort how) {
    // No log entry comes first: the history may open now, in the call that cut the run short.
    open();
    if (history_.store() == nullptr) return Result::Unavailable;
    FinishedRun cut = history_run(run, history_.zone());
    cut.cut_short = how;
    return history_.record_cut_short(cut).ok() ? Result::Recorded : Result::Failed;
}
