// The session's pause and resume: the user's own, and those the lock, the user's absence and a
// pause for a while make, each kept apart so that only what paused a countdown resumes it.
#include "timer_session.h"

void TimerSession::toggle() {
    // The click or key that brought the user back has resumed the countdown already: the same
    // press on the pause button must not pause it again.
    if (countdown_.state() == CountdownState::Running && resumed_by_input_at_ &&
        clock_.steady_now() - *resumed_by_input_at_ < kSameInput) {
        resumed_by_input_at_.reset();
        return;
    }
    resumed_by_input_at_.reset();
    // A pause the lock or the user's absence made is the user's own once the user resumes it.
    pause_or_resume(PauseReason::User);
    if (paused_until_ && countdown_.state() == CountdownState::Running)
        end_pause_for_a_while(false);
    follow_presence();
}

PauseReason TimerSession::pause_reason() const {
    if (countdown_.state() != CountdownState::Paused) return PauseReason::None;
    if (paused_for_a_while_) return PauseReason::ForAWhile;
    if (paused_by_idle_) return PauseReason::Idle;
    if (paused_by_lock_) return PauseReason::Lock;
    return PauseReason::User;
}

ToggleResult TimerSession::pause_or_resume(PauseReason why) {
    const ToggleResult result = countdown_.toggle();
    const auto now = clock_.now();
    switch (result) {
        case ToggleResult::Ignored:
            return result;
        case ToggleResult::Paused:
            clock_.stop_ticks();
            ends_at_.reset();
            cycle_.paused(now);
            break;
        case ToggleResult::Resumed:
            count_from(now);
            cycle_.resumed(now);
            break;
    }
    // Before anyone is told: whoever shows the pause asks why.
    paused_by_lock_ = result == ToggleResult::Paused && why == PauseReason::Lock;
    paused_by_idle_ = result == ToggleResult::Paused && why == PauseReason::Idle;
    paused_for_a_while_ = result == ToggleResult::Paused && why == PauseReason::ForAWhile;
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    const PeriodRun run = *this->run();
    if (result == ToggleResult::Paused) {
        tell([&](SessionObserver& o) { o.period_paused(run, why); });
    } else {
        tell([&](SessionObserver& o) { o.period_resumed(run, why); });
    }
    next_period_may_have_changed();
    return result;
}
