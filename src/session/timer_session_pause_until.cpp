// A pause for a while: whatever runs pauses and nothing starts by itself until an instant the
// user chose (30 minutes from now, tomorrow at nine); then it all goes on by itself.
#include "local_clock.h"
#include "timer_session.h"
#include "timer_settings.h"

bool TimerSession::pause_until(WallClock::time_point until) {
    if (until <= clock_.now()) return false;
    paused_until_ = until;
    if (countdown_.state() == CountdownState::Running) {
        pause_or_resume(PauseReason::ForAWhile);
    } else if (countdown_.state() == CountdownState::Paused && !paused_for_a_while_) {
        // A pause already there, the user's, the lock's or the absence's, is this one now: it
        // ends with it.
        paused_by_lock_ = false;
        paused_by_idle_ = false;
        paused_for_a_while_ = true;
        tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    }
    tell([&](SessionObserver& o) { o.paused_until_changed(paused_until_); });
    next_period_may_have_changed();
    follow_presence();
    return true;
}

bool TimerSession::pause_for(std::chrono::minutes minutes) {
    return minutes.count() > 0 && pause_until(clock_.now() + minutes);
}

bool TimerSession::pause_until_time_of_day(int minute) {
    if (minute < 0 || minute >= 24 * 60) return false;
    return pause_until(next_local_time(clock_.now(), minute));
}

void TimerSession::end_pause_for_a_while(bool by_itself) {
    paused_until_.reset();
    tell([](SessionObserver& o) { o.paused_until_changed(std::nullopt); });
    if (!by_itself) return;
    std::optional<PeriodRun> resumed;
    if (paused_for_a_while_ && countdown_.state() == CountdownState::Paused && started_) {
        if (lock_.locked() &&
            pauses_while_locked(cycle_settings(settings_), started_->run.preset)) {
            // Locked now: it waits for the unlock, as the lock would have paused it.
            paused_for_a_while_ = false;
            paused_by_lock_ = true;
            tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
        } else {
            pause_or_resume(PauseReason::ForAWhile);
            resumed = run();
        }
    }
    paused_for_a_while_ = false;
    tell([&](SessionObserver& o) { o.pause_for_a_while_over(resumed); });
    // What waited for the unlock or for input goes on waiting for it.
    if (const auto held = start_after_unlock_; held && !lock_.locked()) {
        if (starts_by_itself_now()) {
            start(*held, StartedBy::Automatic);
        } else {
            start_after_unlock_.reset();
        }
    }
    follow_presence();
}

bool TimerSession::starts_by_itself_now() const { return !paused_until_ && within_working_hours(); }
