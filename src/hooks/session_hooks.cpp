#include "session_hooks.h"

#include "break_ending.h"
#include "timer_session.h"

namespace {

bool is_work(const PeriodRun& run) { return run.preset == Preset::Work; }

const char* abandon_word(AbandonReason reason) {
    switch (reason) {
        case AbandonReason::AnotherStart:
            return "another-start";
        case AbandonReason::WindowClosed:
            return "window-closed";
        case AbandonReason::CarriedOn:
            return "carried-on";
    }
    return "";
}

}  // namespace

SessionHooks::SessionHooks(TimerSession& session, HookRunner& runner)
    : session_(session), runner_(runner) {
    session_.add_observer(this);
}

SessionHooks::~SessionHooks() { session_.remove_observer(this); }

void SessionHooks::period_started(const PeriodRun& run) {
    this->run(is_work(run) ? HookEvent::WorkStarted : HookEvent::BreakStarted, run);
}

void SessionHooks::period_ended(const PeriodEnd& end) {
    run(is_work(end.run) ? HookEvent::WorkEnded : HookEvent::BreakEnded, end.run);
}

void SessionHooks::period_paused(const PeriodRun& run, PauseReason why) {
    // The user's absence is an event of its own: a script turns a status away, not a pause.
    if (why == PauseReason::Idle) {
        this->run(HookEvent::Away, run, pause_reason_word(why));
    } else {
        this->run(HookEvent::Paused, run, pause_reason_word(why));
    }
}

void SessionHooks::period_resumed(const PeriodRun& run, PauseReason by) {
    if (by == PauseReason::Idle) {
        this->run(HookEvent::Back, run, pause_reason_word(by));
    } else {
        this->run(HookEvent::Resumed, run, pause_reason_word(by));
    }
}

void SessionHooks::period_abandoned(const PeriodRun& run, AbandonReason why) {
    this->run(HookEvent::Abandoned, run, abandon_word(why));
}

void SessionHooks::period_extended(const PeriodRun& run, long added) {
    this->run(HookEvent::Extended, run, {}, added);
}

void SessionHooks::period_carried_on(const PeriodRun& run, long added) {
    // The period that ended goes on: more minutes, as an extension gives.
    this->run(HookEvent::Extended, run, "carried-on", added);
}

void SessionHooks::period_postponed(const PeriodRun& run, long added) {
    // Told after the carrying on that made it, so that a script following the run's end through
    // "extended" stays right and one for postpones needs only this.
    this->run(HookEvent::Postponed, run, {}, added);
}

void SessionHooks::period_skipped(const PeriodRun& run) {
    this->run(HookEvent::Skipped, run, break_ending_word(run.ending));
}

void SessionHooks::run(HookEvent event, const PeriodRun& run, std::string reason, long added) {
    HookCall call;
    call.event = event;
    call.run = run;
    call.reason = std::move(reason);
    call.added_minutes = added;
    runner_.run(call);
}
