// Told what the session does, for whatever shows it: the main window, the session bus, the panel
// and the notifications. Each overrides what it shows.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "countdown.h"
#include "period_end.h"
#include "preset.h"

// Where a finished run could not be kept.
enum class RunStore { Log, History };

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // After every change of the countdown's state or of the time it shows. ends_at: while it
    // runs, the wall-clock instant it completes (its label shows 00:00); it changes only when the
    // countdown is started, paused, resumed or finished.
    virtual void countdown_changed(const Countdown& /*countdown*/,
                                   std::optional<std::chrono::system_clock::time_point>
                                   /*ends_at*/) {}
    // The presets' labels, such as "25分": when told first and after every settings save.
    virtual void presets_changed(const std::array<std::string, kPresetCount>& /*labels*/) {}
    // A countdown of preset was started. automatic: the cycle started it when the one before
    // ended (or when the session was unlocked after that); otherwise the user did.
    virtual void period_started(Preset /*preset*/, bool /*automatic*/) {}
    // A countdown completed: after the log, the history and the timer's own sound (or the end
    // message, end_message_due), before the next period starts by itself, if it does.
    virtual void period_ended(const PeriodEnd& /*end*/) {}
    // Which period comes next: when told first, at every start and end, after a settings save
    // and after an hour's rest.
    virtual void next_period_changed(Preset /*next*/) {}
    // The preset's minutes are more than a countdown can hold (Countdown::kMostMinutes): nothing
    // started, and whatever ran goes on.
    virtual void start_refused(Preset /*preset*/) {}
    // A finished run could not be stored there; the session goes on.
    virtual void run_not_stored(RunStore /*where*/) {}
    // The screen lock's state, or whether it can be followed at all, changed.
    virtual void lock_changed() {}
    // Whether input or the user's being busy can be followed, or whether the user is busy,
    // changed.
    virtual void presence_changed() {}
    // The end message is to be shown now: at the end when no sound plays, or, when the notice
    // waited while the user was busy, once the desktop is free again.
    virtual void end_message_due(const std::string& /*message*/) {}
    // The task of the current and next work periods (empty: none), or the tasks offered for
    // choosing (TimerSession::offered_tasks), changed; told first with the rest.
    virtual void task_changed(const std::string& /*task*/,
                              const std::vector<std::string>& /*offered*/) {}
};
