// The session's events as hooks: each period started, ended, paused, resumed, abandoned or
// extended, the user away and back, a break postponed or skipped, handed to the runner with the run
// it concerns. Made where the timer is put together, before the first command, so that no event
// goes by unheard.
#pragma once

#include "hook_runner.h"
#include "session_observer.h"

class TimerSession;

class SessionHooks : private SessionObserver {
public:
    // session and runner must outlive this object; it follows session from now on.
    SessionHooks(TimerSession& session, HookRunner& runner);
    ~SessionHooks() override;
    SessionHooks(const SessionHooks&) = delete;
    SessionHooks& operator=(const SessionHooks&) = delete;

private:
    void period_started(const PeriodRun& run) override;
    void period_ended(const PeriodEnd& end) override;
    void period_paused(const PeriodRun& run, PauseReason why) override;
    void period_resumed(const PeriodRun& run, PauseReason by) override;
    void period_abandoned(const PeriodRun& run, AbandonReason why) override;
    void period_extended(const PeriodRun& run, long added) override;
    void period_carried_on(const PeriodRun& run, long added) override;
    void period_postponed(const PeriodRun& run, long added) override;
    void period_skipped(const PeriodRun& run) override;

    void run(HookEvent event, const PeriodRun& run, std::string reason = {}, long added = 0);

    TimerSession& session_;
    HookRunner& runner_;
};
