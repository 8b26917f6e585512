// Told what the session does, for whatever shows it or acts on it: the main window, the session
// bus, the panel, the notifications. Each overrides what it needs. The events carry the run they
// concern (run.h), so that an observer never has to rebuild what happened from the countdown.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "countdown.h"
#include "follow_up.h"
#include "period_run.h"
#include "preset.h"

// Where a finished run could not be kept.
enum class RunStore { Log, History };

// Why a countdown is paused; told when it pauses. When it resumes: who ended the pause (User,
// the toggle, whatever paused it; Lock, the session was unlocked; Idle, input came back).
enum class PauseReason { None, User, Lock, Idle };
// As the bus and the command line say it: user, lock, idle; "" for none.
const char* pause_reason_word(PauseReason reason);

// Why a period that ran or was paused stopped before its end.
enum class AbandonReason {
    AnotherStart,  // a preset, the next period or an automatic start began over it
    WindowClosed,  // the timer's window closed, and its countdown with it
    CarriedOn,     // it started by itself at an end, and the period that ended went on instead
};

// A period's end, as the session completed it.
struct PeriodEnd {
    PeriodRun run;  // the completed run, as the log and the history were given it
    Preset next = Preset::ShortBreak;
    FollowUp follow_up = FollowUp::None;
    std::string message;       // the end message, in the user's language
    bool sound_plays = false;  // the timer plays its own sound for this end
    bool notice_held = false;  // the sound or message waits until the desktop is no longer busy
};

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // --- what is shown: told at once on subscribing, then at every change ---

    // After every change of the countdown's state or of the time it shows. ends_at: while it
    // runs, the wall-clock instant it completes (its label shows 00:00); it changes only when the
    // countdown is started, paused, resumed, extended or finished.
    virtual void countdown_changed(const Countdown& /*countdown*/,
                                   std::optional<std::chrono::system_clock::time_point>
                                   /*ends_at*/) {}
    // The presets' labels, such as "25分": when told first and after every settings save.
    virtual void presets_changed(const std::array<std::string, kPresetCount>& /*labels*/) {}
    // Which period comes next: when told first, at every start and end, after a settings save
    // and after an hour's rest.
    virtual void next_period_changed(Preset /*next*/) {}
    // The task of the current and next work periods (empty: none), or the tasks offered for
    // choosing (TimerSession::offered_tasks), changed; told first with the rest.
    virtual void task_changed(const std::string& /*task*/,
                              const std::vector<std::string>& /*offered*/) {}

    // --- what happens to a period: told once, as it happens, after countdown_changed ---

    // A period began; a period it replaced was told abandoned first.
    virtual void period_started(const PeriodRun& /*run*/) {}
    // The period was paused, and why.
    virtual void period_paused(const PeriodRun& /*run*/, PauseReason /*why*/) {}
    // The paused period goes on; by: who ended the pause.
    virtual void period_resumed(const PeriodRun& /*run*/, PauseReason /*by*/) {}
    // Minutes were added to the period that runs or is paused; run has them.
    virtual void period_extended(const PeriodRun& /*run*/, long /*added*/) {}
    // The period that ended last goes on for added minutes, as one run with it (run.carried_on):
    // a continuation, not a new start. A period that began by itself at that end was told
    // abandoned first.
    virtual void period_carried_on(const PeriodRun& /*run*/, long /*added*/) {}
    // A countdown completed: after the log, the history and the timer's own sound (or the end
    // message, end_message_due), before the next period starts by itself, if it does.
    virtual void period_ended(const PeriodEnd& /*end*/) {}
    // A period that ran or was paused stopped before its end, unlogged.
    virtual void period_abandoned(const PeriodRun& /*run*/, AbandonReason /*why*/) {}

    // --- what the user is to hear of ---

    // The preset's minutes are more than a countdown can hold (Countdown::kMostMinutes): nothing
    // started, and whatever ran goes on.
    virtual void start_refused(Preset /*preset*/) {}
    // A finished run could not be stored there; the session goes on.
    virtual void run_not_stored(RunStore /*where*/) {}
    // The end message is to be shown now: at the end when no sound plays, or, when the notice
    // waited while the user was busy, once the desktop is free again.
    virtual void end_message_due(const std::string& /*message*/) {}
    // The screen lock's state, or whether it can be followed at all, changed.
    virtual void lock_changed() {}
    // Whether input or the user's being busy can be followed, or whether the user is busy,
    // changed.
    virtual void presence_changed() {}
};
