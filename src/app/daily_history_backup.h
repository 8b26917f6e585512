// The history's daily copy (HistoryStore::back_up) made in the main loop's own time, a step at a
// time with a pause between the steps, in which the windows draw and take input and the timer's
// ticks come: asked for once the history is open and after each recorded run, and begun only
// after the call that asked (which may be the tick that ends a period) has returned. A copy that
// cannot be made is not told: the history and the log go on as they were, nothing is lost, and
// the next day tries again.
#pragma once

#include <functional>

#include "function_timer.h"
#include "run_history.h"

class DailyHistoryBackup {
public:
    // history must outlive this object.
    explicit DailyHistoryBackup(RunHistory& history);
    DailyHistoryBackup(const DailyHistoryBackup&) = delete;
    DailyHistoryBackup& operator=(const DailyHistoryBackup&) = delete;

    // The day's copy, soon, unless it is being made: once the day has one, this costs a look at
    // whether its file stands.
    void when_due();

private:
    void step();

    RunHistory& history_;
    FunctionTimer pause_;
};
