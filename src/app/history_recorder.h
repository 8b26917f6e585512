// The one door to the timer's history: RunHistory, opened in the main loop's own time once a
// countdown has started (so that neither the program's start, nor an idle timer, nor the tick that
// ends the period pays for SQLite), or when a window wants it; it takes over the log and presets
// of the timer's settings, and whatever stands in its way (or what was restored) is told once;
// the day's copy is made after the opening and after a recorded run. The session's port to the
// history (RunRecorder).
#pragma once

#include <wx/event.h>

#include "daily_history_backup.h"
#include "ini_file.h"
#include "run_history.h"
#include "session_ports.h"

class HistoryRecorder : public RunRecorder, private wxEvtHandler {
public:
    // history and settings must outlive the recorder.
    HistoryRecorder(RunHistory& history, const IniFile& settings);

    void prepare() override;
    void open() override;
    Result record(const PeriodRun& run) override;
    Result replace_last(const PeriodRun& run) override;
    Result record_cut_short(const PeriodRun& run, CutShort how) override;

private:
    RunHistory& history_;
    const IniFile& settings_;
    bool opening_asked_ = false;
    DailyHistoryBackup backup_{history_};
};
