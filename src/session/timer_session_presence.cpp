// The session and the user's presence: work pauses while nobody is at the desk, and the time
// counted since the last input is given back; work that would start by itself after a break
// waits for the first input; the end's own notice waits while the user is busy.
#include <algorithm>

#include "timer_session.h"

void TimerSession::watch_presence_if_wanted() {
    const PresenceSettings presence = presence_settings(settings_);
    if (presence.idle_pause_minutes > 0 || presence.start_work_on_activity) {
        idle_.watch([this] {
            tell([](SessionObserver& o) { o.presence_changed(); });
            follow_presence();
        });
    }
    // The break screen keeps off a busy desktop.
    if (presence.quiet_when_busy || break_screen_settings(settings_).level != BreakLevel::Off)
        busy_.watch([this] { busy_changed(); });
}

void TimerSession::watch_presence() {
    idle_.watch([this] {
        tell([](SessionObserver& o) { o.presence_changed(); });
        follow_presence();
    });
    busy_.watch([this] { busy_changed(); });
}

void TimerSession::follow_presence() {
    // One question to the desktop at a time: what the state now waits for.
    idle_.cancel();
    if (idle_.detectable() != true) return;
    if (start_at_input_) {
        // Held on through a pause for a while: asked again at its end.
        if (paused_until_) return;
        idle_.when_active([this] {
            const Preset held = *start_at_input_;
            start_at_input_.reset();
            // Outside working hours, nothing starts.
            if (starts_by_itself_now()) start(held, StartedBy::Automatic);
        });
        return;
    }
    if (paused_by_idle_) {
        idle_.when_active([this] { user_back(); });
        return;
    }
    const long minutes = presence_settings(settings_).idle_pause_minutes;
    // A break runs on: being away is its point. Outside working hours, nobody is expected.
    if (minutes > 0 && countdown_.state() == CountdownState::Running && started_ &&
        started_->run.preset == Preset::Work && within_working_hours()) {
        idle_.when_idle(std::chrono::minutes(minutes),
                        [this](IdleWatch::Duration idle) { user_away(idle); });
    }
}

void TimerSession::user_away(IdleWatch::Duration idle) {
    if (countdown_.state() != CountdownState::Running || !started_ ||
        started_->run.preset != Preset::Work || !within_working_hours())
        return;
    // Back to what was left at the last input; never more than was counted since the countdown
    // last began counting (a resume from a script is no input).
    const long idle_seconds = std::chrono::duration_cast<std::chrono::seconds>(idle).count();
    const long counted = counter_when_counting_began_ - countdown_.counter();
    countdown_.give_back(std::min(idle_seconds, counted));
    pause_or_resume(PauseReason::Idle);
    follow_presence();
}

void TimerSession::user_back() {
    const bool resume = paused_by_idle_ && countdown_.state() == CountdownState::Paused;
    paused_by_idle_ = false;
    if (resume) {
        resumed_by_input_at_ = clock_.steady_now();
        pause_or_resume(PauseReason::Idle);
    }
    follow_presence();
}

void TimerSession::busy_changed() {
    tell([](SessionObserver& o) { o.presence_changed(); });
    break_screen_may_have_changed();
    if (held_notice_ && !hold_end_notice()) give_held_notice();
}

bool TimerSession::hold_end_notice() const {
    return presence_settings(settings_).quiet_when_busy && busy_.busy();
}

void TimerSession::give_held_notice() {
    const EndNotice notice = *held_notice_;
    held_notice_.reset();
    if (notice.action == EndAction::PlaySound && play_end_sound(notice.sound, held_end_of_)) return;
    tell([this](SessionObserver& o) { o.end_message_due(held_message_); });
}
