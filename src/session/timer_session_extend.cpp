// More minutes for a period: added to the one that runs or is paused, or the one that just ended
// goes on for them, as one run with it.
#include "timer_session.h"
#include "timer_settings.h"

long TimerSession::extend_minutes() const { return cycle_settings(settings_).extend_minutes; }

bool TimerSession::extend(long minutes) {
    const CountdownState state = countdown_.state();
    if (state == CountdownState::Finished || extends_the_work_that_ended())
        return carry_on(minutes);
    if (!counting() || !countdown_.extend(minutes)) return false;
    started_->run.minutes += minutes;
    // The added minutes count as counted from where counting began: an idle pause gives back
    // what was counted since then, never what was added.
    counter_when_counting_began_ += minutes * 60;
    if (ends_at_) *ends_at_ += std::chrono::minutes(minutes);
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    const PeriodRun run = *this->run();
    tell([&](SessionObserver& o) { o.period_extended(run, minutes); });
    return true;
}

bool TimerSession::extends_the_work_that_ended() const {
    // A break that started by itself as work ended, a moment ago: more minutes now are for the
    // work, as the end's notification offers them, not for the break nobody chose.
    if (!last_end_ || !started_ || !counting()) return false;
    const PeriodRun& running = started_->run;
    const PeriodRun& ended = last_end_->started.run;
    return running.automatic() && running.preset != Preset::Work && ended.preset == Preset::Work &&
           ended.ends_at && clock_.now() - *ended.ends_at < kExtendsWorkWithin;
}

bool TimerSession::carry_on(long minutes) {
    if (!last_end_) return false;
    // After the rest the cycle takes for a long break, that end is over: the next work is new.
    const auto ended = last_end_->started.run.ends_at;
    if (ended && clock_.now() - *ended >= Cycle::kFreshStartAfter) {
        last_end_.reset();
        return false;
    }
    Countdown carried = last_end_->countdown;
    if (!carried.extend(minutes)) return false;
    // What runs now started by itself at that end: it gives way, unlogged.
    abandon(AbandonReason::CarriedOn);
    countdown_ = carried;
    started_ = last_end_->started;
    started_->run.minutes += minutes;
    started_->run.carried_on = true;
    // The cycle as if the period had not ended: its end comes once, when it really ends.
    cycle_ = last_end_->cycle_before;
    cycle_.set_long_break_every(cycle_settings(settings_).long_break_every);
    last_end_.reset();
    break_gives_way();
    start_after_unlock_.reset();
    start_at_input_.reset();
    held_notice_.reset();
    paused_by_lock_ = false;
    paused_by_idle_ = false;
    paused_for_a_while_ = false;
    // The user's own: a pause for a while ends with it.
    if (paused_until_) end_pause_for_a_while(false);
    count_from(clock_.now());
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    const PeriodRun run = *this->run();
    tell([&](SessionObserver& o) { o.period_carried_on(run, minutes); });
    next_period_may_have_changed();
    follow_presence();
    return true;
}
