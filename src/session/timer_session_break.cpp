// The session and the break screen: whether it shows (a break runs, or work ended and its break
// waits to be started; never over a locked screen or a busy desktop), and the user's ways out of
// a break there: a postpone, a skip, the emergency exit, hiding the screen.
#include <algorithm>

#include "timer_session.h"

namespace {

bool same_view(const BreakScreenView& a, const BreakScreenView& b) {
    return a.shows == b.shows && a.held == b.held && a.level == b.level &&
           a.break_preset == b.break_preset && a.task == b.task &&
           a.postpones_left == b.postpones_left && a.may_postpone == b.may_postpone &&
           a.may_skip == b.may_skip && a.skip_by_holding == b.skip_by_holding &&
           a.may_hide == b.may_hide;
}

}  // namespace

bool TimerSession::break_runs() const { return counting() && started_->run.preset != Preset::Work; }

BreakScreenView TimerSession::break_screen() const {
    BreakScreenView view;
    const BreakScreenSettings settings = break_screen_settings(settings_);
    view.level = settings.level;
    if (settings.level == BreakLevel::Off) return view;
    // A break that began outside working hours has no screen; one under it as they end runs on
    // with it, as the period itself does.
    if (break_runs() && within_working_hours_at(started_->run.started_at)) {
        view.shows = BreakScreenShows::Break;
        view.break_preset = started_->run.preset;
    } else if (offered_break_) {
        view.shows = BreakScreenShows::Offer;
        view.break_preset = *offered_break_;
    } else {
        return view;
    }
    if (lock_.locked()) {
        view.held = BreakScreenHeld::Locked;
    } else if (busy_.busy()) {
        view.held = BreakScreenHeld::Busy;
    } else if (break_screen_hidden_) {
        view.held = BreakScreenHeld::Hidden;
    }
    if (postponable_) view.task = postponable_->started.run.task;
    const bool gentle = settings.level == BreakLevel::Gentle;
    const bool firm = settings.level == BreakLevel::Firm;
    if (firm && postponable_) {
        view.postpones_left =
            std::max(0L, settings.postpones_in_a_row - postponable_->started.run.postponed);
    }
    view.may_postpone = postponable_ && (gentle || (firm && view.postpones_left > 0));
    view.may_skip = gentle;
    view.skip_by_holding = firm;
    view.may_hide = gentle;
    return view;
}

void TimerSession::break_screen_may_have_changed() {
    const BreakScreenView view = break_screen();
    if (told_break_screen_ && same_view(*told_break_screen_, view)) return;
    told_break_screen_ = view;
    tell([&](SessionObserver& o) { o.break_screen_changed(view); });
}

// --- what the session's own steps leave for the screen ---

void TimerSession::break_follows_start(Preset preset) {
    offered_break_.reset();
    break_screen_hidden_ = false;
    // Work started anew: the work that ended is over, not to be postponed any more.
    if (preset == Preset::Work) postponable_.reset();
}

void TimerSession::break_follows_end(const PeriodEnd& end) {
    offered_break_.reset();
    break_screen_hidden_ = false;
    if (end.run.preset != Preset::Work) {
        postponable_.reset();
        return;
    }
    // Outside working hours, no screen offers or postpones the break.
    if (break_screen_settings(settings_).level == BreakLevel::Off || !within_working_hours())
        return;
    postponable_ = last_end_;
    // A break that starts by itself shows as it starts; the others are offered.
    if (end.follow_up != FollowUp::StartsNow && end.next != Preset::Work) offered_break_ = end.next;
}

void TimerSession::break_gives_way() {
    // The work that ended goes on instead of its break.
    offered_break_.reset();
    postponable_.reset();
    break_screen_hidden_ = false;
}

void TimerSession::break_screen_ends() {
    offered_break_.reset();
    postponable_.reset();
    break_screen_hidden_ = false;
}

void TimerSession::keep_break_on_the_wall_clock() {
    // The ticks follow the clock that stops while the machine sleeps; a break under the screen
    // follows the wall clock instead, so that one whose time passed during a suspend is over
    // and one whose time has not comes back with what is really left of it.
    if (break_screen_settings(settings_).level == BreakLevel::Off || !break_runs() ||
        countdown_.state() != CountdownState::Running || !ends_at_)
        return;
    const long left =
        std::chrono::duration_cast<std::chrono::seconds>(*ends_at_ - clock_.now()).count();
    // A tick that comes on time finds left equal to the counter.
    if (left < countdown_.counter() - 1) countdown_.count_down_to(std::max(0L, left));
}

// --- the user's ways out ---

BreakAnswer TimerSession::postpone() {
    const BreakScreenSettings settings = break_screen_settings(settings_);
    if (settings.level == BreakLevel::Off) return BreakAnswer::ScreenOff;
    // The level first: at the strict one, no state of the timer allows it.
    if (settings.level == BreakLevel::Strict) return BreakAnswer::NotAtThisLevel;
    if (!postponable_ || !(break_runs() || offered_break_)) return BreakAnswer::NoBreak;
    if (settings.level == BreakLevel::Firm &&
        postponable_->started.run.postponed >= settings.postpones_in_a_row)
        return BreakAnswer::NoPostponesLeft;
    // The work that ended goes on as one run with it, counting one more postpone; its end
    // brings the break again.
    EndedRun work = *postponable_;
    ++work.started.run.postponed;
    const std::optional<EndedRun> last_end = last_end_;
    last_end_ = work;
    if (!carry_on(settings.postpone_minutes)) {
        last_end_ = last_end;
        return BreakAnswer::NoBreak;
    }
    const PeriodRun run = *this->run();
    tell([&](SessionObserver& o) { o.period_postponed(run, settings.postpone_minutes); });
    return BreakAnswer::Done;
}

BreakAnswer TimerSession::skip() {
    const BreakLevel level = break_screen_settings(settings_).level;
    if (level == BreakLevel::Off) return BreakAnswer::ScreenOff;
    if (level == BreakLevel::Strict) return BreakAnswer::NotAtThisLevel;
    return end_break(BreakEnding::Skipped);
}

BreakAnswer TimerSession::emergency_exit() {
    if (break_screen_settings(settings_).level == BreakLevel::Off) return BreakAnswer::ScreenOff;
    return end_break(BreakEnding::EmergencyExit);
}

BreakAnswer TimerSession::end_break(BreakEnding how) {
    if (!break_runs()) {
        if (!offered_break_) return BreakAnswer::NoBreak;
        // A break not taken at all is recorded as one that ran for nothing.
        start(*offered_break_, StartedBy::BreakScreen);
        if (!break_runs()) return BreakAnswer::NoBreak;
    }
    end_break_now(how);
    return BreakAnswer::Done;
}

void TimerSession::end_break_now(BreakEnding how) {
    started_->run.ending = how;
    countdown_.finish_now();
    clock_.stop_ticks();
    ends_at_.reset();
    const PeriodRun ended = completed_run(clock_.now());
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    tell([&](SessionObserver& o) { o.period_skipped(ended); });
    // The cycle counts the break as ended, and the work before it as done.
    complete();
}

bool TimerSession::hide_break_screen() {
    const BreakScreenView view = break_screen();
    if (!view.may_hide || view.shows == BreakScreenShows::Nothing) return false;
    break_screen_hidden_ = true;
    break_screen_may_have_changed();
    return true;
}

bool TimerSession::start_offered_break() {
    if (!offered_break_) return false;
    start(*offered_break_, StartedBy::BreakScreen);
    return true;
}
