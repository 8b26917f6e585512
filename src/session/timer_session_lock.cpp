// The session and the screen lock: work pauses while the screen is locked where the settings ask,
// and goes on at the unlock only if the lock paused it; a start held for the unlock comes then.
#include "timer_session.h"
#include "timer_settings.h"

void TimerSession::watch_lock() {
    lock_.watch([this] { lock_changed(); });
}

void TimerSession::lock_changed() {
    tell([](SessionObserver& o) { o.lock_changed(); });
    break_screen_may_have_changed();
    if (lock_.locked()) {
        if (countdown_.state() == CountdownState::Running && started_ &&
            pauses_while_locked(cycle_settings(settings_), started_->run.preset))
            pause_or_resume(PauseReason::Lock);
        return;
    }
    // Only what the lock paused goes on: a pause of the user's own stays.
    if (paused_by_lock_ && countdown_.state() == CountdownState::Paused)
        pause_or_resume(PauseReason::Lock);
    paused_by_lock_ = false;
    // Held on through a pause for a while; outside working hours, nothing starts.
    if (const auto held = start_after_unlock_; held && !paused_until_) {
        if (starts_by_itself_now()) {
            start(*held, StartedBy::Automatic);
        } else {
            start_after_unlock_.reset();
        }
    }
    follow_presence();
}
