#include "timer_session.h"

#include <algorithm>

#include "end_notice.h"
#include "follow_up.h"
#include "timer_settings.h"

TimerSession::TimerSession(const IniFile& settings, Ports ports, const Translator& texts)
    : settings_(settings),
      clock_(ports.clock),
      log_(ports.log),
      recorder_(ports.recorder),
      sound_(ports.sound),
      lock_(ports.lock),
      idle_(ports.idle),
      busy_(ports.busy),
      texts_(texts),
      cycle_(cycle_settings(settings).long_break_every) {
    watch_lock_if_wanted();
    watch_presence_if_wanted();
    next_period_may_have_changed();
}

TimerSession::~TimerSession() {
    clock_.stop_ticks();
    clock_.wake_at(std::nullopt, {});
    idle_.cancel();
}

void TimerSession::add_observer(SessionObserver* observer) {
    observers_.push_back(observer);
    observer->presets_changed(preset_labels());
    observer->countdown_changed(countdown_, ends_at_);
    observer->next_period_changed(next_period());
    observer->task_changed(task_, offered_tasks());
    observer->paused_until_changed(paused_until_);
    observer->break_screen_changed(break_screen());
}

void TimerSession::remove_observer(SessionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

std::array<std::string, kPresetCount> TimerSession::preset_labels() const {
    std::array<std::string, kPresetCount> labels;
    for (const Preset preset : kPresets)
        labels[preset_index(preset)] = preset_label(settings_, preset, texts_);
    return labels;
}

Preset TimerSession::next_period() const { return cycle_.next(clock_.now()); }

// --- starting, pausing, ticking ---

void TimerSession::start(Preset preset, StartedBy by) {
    // Read at the moment of the start: a save since the last one takes effect now.
    const auto minutes = preset_minutes(settings_, preset);
    if (!minutes) return;
    const auto now = clock_.now();
    // The end must be an instant the clock can name, and the time left fit what the bus says.
    const auto headroom =
        std::chrono::duration_cast<std::chrono::minutes>(WallClock::time_point::max() - now);
    Countdown started = countdown_;
    if (*minutes > Countdown::kMostMinutes || *minutes >= headroom.count() ||
        !started.start(*minutes)) {
        tell([preset](SessionObserver& o) { o.start_refused(preset); });
        return;
    }
    abandon(AbandonReason::AnotherStart);
    countdown_ = started;
    // Breaks are for no task.
    const std::string task = preset == Preset::Work ? task_ : std::string();
    started_ = Started{PeriodRun{now, preset, *minutes, by, task, false, std::nullopt},
                       clock_.steady_now()};
    // Starting the ticks anew stops the abandoned countdown's at once.
    count_from(now);
    // Before anyone is told: whoever shows the countdown may ask where it stands in the round.
    cycle_.started(preset, now);
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    // Whatever was held back for the unlock or for input, the user has chosen now; an end
    // notice held while busy is stale once the user starts a period.
    start_after_unlock_.reset();
    start_at_input_.reset();
    // A start of the user's own ends what the last end left: its notice and its carrying on.
    if (by != StartedBy::Automatic) {
        held_notice_.reset();
        last_end_.reset();
        if (paused_until_) end_pause_for_a_while(false);
    }
    paused_by_lock_ = false;
    paused_by_idle_ = false;
    paused_for_a_while_ = false;
    resumed_by_input_at_.reset();
    recorder_.prepare();
    break_follows_start(preset);
    const PeriodRun run = *this->run();
    tell([&](SessionObserver& o) { o.period_started(run); });
    next_period_may_have_changed();
    follow_presence();
}

void TimerSession::start_next(StartedBy by) { start(next_period(), by); }

bool TimerSession::counting() const {
    return started_ && (countdown_.state() == CountdownState::Running ||
                        countdown_.state() == CountdownState::Paused);
}

std::optional<PeriodRun> TimerSession::run() const {
    if (!started_) return std::nullopt;
    PeriodRun run = started_->run;
    // A finished run keeps the instant it completed.
    if (counting()) run.ends_at = ends_at_;
    return run;
}

void TimerSession::abandon(AbandonReason why) {
    if (!counting()) return;
    const PeriodRun run = *this->run();
    keep_cut_short(run, why);
    tell([&](SessionObserver& o) { o.period_abandoned(run, why); });
}

void TimerSession::count_from(WallClock::time_point now) {
    clock_.start_ticks([this] { tick(); });
    counter_when_counting_began_ = countdown_.counter();
    // The first tick comes a second from now and shows the counter; the one that shows 00:00
    // completes.
    ends_at_ = now + std::chrono::seconds(countdown_.counter() + 1);
}

void TimerSession::tick() {
    keep_break_on_the_wall_clock();
    const auto ticked = countdown_.tick();
    if (!ticked) return;
    follow_the_wall_clock(ticked->completed);
    if (ticked->completed) {
        clock_.stop_ticks();
        ends_at_.reset();
    }
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    if (ticked->completed) {
        complete();
    } else {
        sound_the_second();
    }
}

void TimerSession::follow_the_wall_clock(bool completed) {
    // Ticks follow the monotonic clock, the end instant the wall clock: when the two part by more
    // than a second (the clock was set, the machine slept), the end is told anew.
    if (!ends_at_) return;
    const auto due = clock_.now() + std::chrono::seconds(completed ? 0 : countdown_.counter() + 1);
    if (std::chrono::abs(due - *ends_at_) > std::chrono::seconds(1)) ends_at_ = due;
}

// --- the end of a period ---

void TimerSession::complete() {
    const auto ended = clock_.now();
    const PeriodRun completed = completed_run(ended);
    started_->run = completed;
    last_end_ = EndedRun{*started_, cycle_, countdown_};
    cycle_.finished(ended);
    recorder_.open();
    // The log first: the history can always take it over from there, never the other way round.
    // A run carried on after its end replaces what its first end stored: it is one run.
    if (!(completed.carried_on ? log_.replace_last(completed) : log_.append(completed)))
        tell([](SessionObserver& o) { o.run_not_stored(RunStore::Log); });
    const auto recorded =
        completed.carried_on ? recorder_.replace_last(completed) : recorder_.record(completed);
    if (recorded == RunRecorder::Result::Failed)
        tell([](SessionObserver& o) { o.run_not_stored(RunStore::History); });
    PeriodEnd end;
    end.run = completed;
    end.message = end_message_text(stored_text(settings_, setting::kEndMessage), texts_);
    // A break ended early is the user's own doing: nothing to hear of.
    end.sound_plays = completed.ending == BreakEnding::Whole && give_end_notice(end.message);
    end.notice_held = held_notice_.has_value();
    end.next = cycle_.next(ended);
    const bool wait_for_input =
        presence_settings(settings_).start_work_on_activity && idle_.detectable() == true;
    end.follow_up = starts_by_itself_now() ? follow_up_for(cycle_settings(settings_), end.next,
                                                           lock_.locked(), wait_for_input)
                                           : FollowUp::None;
    break_follows_end(end);
    // Told before the next period starts, so that this end's notification is the one the start
    // finds.
    tell([&](SessionObserver& o) { o.period_ended(end); });
    next_period_may_have_changed();
    follow(end);
    follow_presence();
}

PeriodRun TimerSession::completed_run(WallClock::time_point ended) const {
    // The time really counted, pauses included, on the clock that never steps: a run across a
    // setting of the wall clock still ends after it started, as long after as it ran.
    const auto counted =
        std::chrono::duration_cast<WallClock::duration>(clock_.steady_now() - started_->steady_at);
    PeriodRun run = started_->run;
    run.started_at = ended - counted;
    run.ends_at = ended;
    return run;
}

bool TimerSession::give_end_notice(const std::string& message) {
    const EndNotice notice = end_notice_for(settings_);
    if (hold_end_notice()) {
        // Only the latest end is worth telling once the user is free again.
        held_notice_ = notice;
        held_message_ = message;
        held_end_of_ = started_->run.preset;
        return false;
    }
    held_notice_.reset();
    if (notice.action == EndAction::PlaySound && play_end_sound(notice.sound, started_->run.preset))
        return true;
    // Without a device or a playable file, the end message stands in: an end is never silent.
    tell([&](SessionObserver& o) { o.end_message_due(message); });
    return false;
}

void TimerSession::follow(const PeriodEnd& end) {
    if (end.follow_up == FollowUp::StartsNow) {
        start(end.next, StartedBy::Automatic);
    } else if (end.follow_up == FollowUp::AfterUnlock) {
        start_after_unlock_ = end.next;
    } else if (end.follow_up == FollowUp::AtInput) {
        start_at_input_ = end.next;
    }
}

void TimerSession::next_period_may_have_changed() {
    const auto now = clock_.now();
    const Preset next = cycle_.next(now);
    tell([next](SessionObserver& o) { o.next_period_changed(next); });
    break_screen_may_have_changed();
    // An hour's rest turns the next period to work: told when it does.
    arrange_wake_up(now);
}

// --- the settings, the lock, the window ---

void TimerSession::settings_changed() {
    const auto labels = preset_labels();
    tell([&](SessionObserver& o) { o.presets_changed(labels); });
    cycle_.set_long_break_every(cycle_settings(settings_).long_break_every);
    watch_lock_if_wanted();
    watch_presence_if_wanted();
    next_period_may_have_changed();
    // A notice held for a busy desktop that need not wait any more is given now.
    if (held_notice_ && !hold_end_notice()) give_held_notice();
    follow_presence();
}

void TimerSession::watch_lock_if_wanted() {
    // The break screen keeps off a locked screen.
    if (cycle_settings(settings_).pause_on_lock ||
        break_screen_settings(settings_).level != BreakLevel::Off)
        watch_lock();
}

void TimerSession::end_with_window() {
    abandon(AbandonReason::WindowClosed);
    clock_.stop_ticks();
    // Its sound goes with it too.
    sound_.stop();
    countdown_ = Countdown();
    started_.reset();
    ends_at_.reset();
    cycle_ = Cycle(cycle_settings(settings_).long_break_every);
    paused_by_lock_ = false;
    start_after_unlock_.reset();
    paused_by_idle_ = false;
    start_at_input_.reset();
    held_notice_.reset();
    last_end_.reset();
    idle_.cancel();
    paused_for_a_while_ = false;
    if (paused_until_) end_pause_for_a_while(false);
    break_screen_ends();
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    next_period_may_have_changed();
}
