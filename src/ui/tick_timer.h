// The countdown's one-second timer: a one-shot toolkit timer re-armed for each tick's due time on
// the monotonic clock, so that ticks do not drift however long the countdown runs. Its events go
// to the owner like any wxTimer's.
#pragma once

#include <wx/timer.h>

#include "tick_schedule.h"

class TickTimer : public wxTimer {
public:
    TickTimer(wxEvtHandler* owner, int id) : wxTimer(owner, id) {}

    // Starts or resumes counting: the first tick comes one interval from now.
    void start_counting();

    // Arms the next tick; called as each tick is handled.
    void schedule_next();

private:
    TickSchedule schedule_;
};
