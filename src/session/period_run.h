// A period as the session runs it: what was started, when, how and for what, and when it ends.
// The one record of a run: the log, the history and whoever watches the session are all given it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "break_ending.h"
#include "preset.h"
#include "started_by.h"

struct PeriodRun {
    using Instant = std::chrono::system_clock::time_point;

    // When it was started. Once it has ended, its end less the time it really counted, pauses
    // included: a run across a setting of the wall clock still ends as long after it started as
    // it ran.
    Instant started_at{};
    Preset preset = Preset::Work;
    long minutes = 0;  // as it was started, with what extensions added
    StartedBy started_by = StartedBy::Unknown;
    std::string task{};  // what work is for; a break has none
    // It goes on after it ended once, for more minutes: one run with that, which it replaces in
    // the log and the history when it ends.
    bool carried_on = false;
    // While it runs, the instant it completes; once it has ended, the instant it did; nothing
    // while it is paused.
    std::optional<Instant> ends_at{};
    // Work: how many times its break was postponed, the work going on instead (carried_on).
    int postponed = 0;
    BreakEnding ending = BreakEnding::Whole;

    // The cycle started it, as the period before ended (or once the session was unlocked, or at
    // the first input after that); otherwise the user did.
    bool automatic() const { return started_by == StartedBy::Automatic; }
};

// The run as the rolling log keeps it: "25分,2026/12/15 09:00:00,2026/12/15 09:25:01", in local
// time, from its start to its end.
std::string log_entry(const PeriodRun& run);
