#include "timer_session.h"

#include <algorithm>

#include "end_notice.h"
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
    if (*minutes > Countdown::kMostMinutes || *minutes >= headroom.count() ||
        !countdown_.start(*minutes)) {
        tell([preset](SessionObserver& o) { o.start_refused(preset); });
        return;
    }
    // Breaks are for no task.
    const std::string task = preset == Preset::Work ? task_ : std::string();
    run_ = RunStart{now, clock_.steady_now(), preset, *minutes, by, false, task};
    // Starting the ticks anew stops the abandoned countdown's at once.
    count_from(now);
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    cycle_.started(preset, now);
    // Whatever was held back for the unlock or for input, the user has chosen now; an end
    // notice held while busy is stale once the user starts a period.
    start_after_unlock_.reset();
    start_at_input_.reset();
    // A start of the user's own ends what the last end left: its notice and its carrying on.
    if (by != StartedBy::Automatic) {
        held_notice_.reset();
        last_end_.reset();
    }
    paused_by_lock_ = false;
    paused_by_idle_ = false;
    resumed_by_input_at_.reset();
    recorder_.prepare();
    tell([&](SessionObserver& o) { o.period_started(preset, by == StartedBy::Automatic); });
    next_period_may_have_changed();
    follow_presence();
}

void TimerSession::start_next(StartedBy by) { start(next_period(), by); }

void TimerSession::count_from(WallClock::time_point now) {
    clock_.start_ticks([this] { tick(); });
    counter_when_counting_began_ = countdown_.counter();
    // The first tick comes a second from now and shows the counter; the one that shows 00:00
    // completes.
    ends_at_ = now + std::chrono::seconds(countdown_.counter() + 1);
}

void TimerSession::toggle() {
    // The click or key that brought the user back has resumed the countdown already: the same
    // press on the pause button must not pause it again.
    if (countdown_.state() == CountdownState::Running && resumed_by_input_at_ &&
        clock_.steady_now() - *resumed_by_input_at_ < kSameInput) {
        resumed_by_input_at_.reset();
        return;
    }
    resumed_by_input_at_.reset();
    if (pause_or_resume() != ToggleResult::Ignored) {
        paused_by_lock_ = false;
        paused_by_idle_ = false;
    }
    follow_presence();
}

TimerSession::PauseReason TimerSession::pause_reason() const {
    if (countdown_.state() != CountdownState::Paused) return PauseReason::None;
    if (paused_by_idle_) return PauseReason::Idle;
    if (paused_by_lock_) return PauseReason::Lock;
    return PauseReason::User;
}

ToggleResult TimerSession::pause_or_resume() {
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
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    next_period_may_have_changed();
    return result;
}

void TimerSession::tick() {
    const auto ticked = countdown_.tick();
    if (!ticked) return;
    follow_the_wall_clock(ticked->completed);
    if (ticked->completed) {
        clock_.stop_ticks();
        ends_at_.reset();
    }
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    if (ticked->completed) complete();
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
    const RunStart run = *run_;
    const auto ended = clock_.now();
    last_end_ = EndedRun{run, cycle_, countdown_};
    cycle_.finished(ended);
    // The time really counted, pauses included, on the clock that never steps: a run across a
    // setting of the wall clock still ends after it started, as long after as it ran.
    const auto counted =
        std::chrono::duration_cast<WallClock::duration>(clock_.steady_now() - run.steady_at);
    const CompletedRun completed{ended - counted, ended, run.minutes, run.preset, run.by, run.task};
    recorder_.open();
    // The log first: the history can always take it over from there, never the other way round.
    // A run carried on after its end replaces what its first end stored: it is one run.
    const std::string entry = log_entry(completed);
    if (!(run.carried_on ? log_.replace_last(entry) : log_.append(entry)))
        tell([](SessionObserver& o) { o.run_not_stored(RunStore::Log); });
    const auto recorded =
        run.carried_on ? recorder_.replace_last(completed) : recorder_.record(completed);
    if (recorded == RunRecorder::Result::Failed)
        tell([](SessionObserver& o) { o.run_not_stored(RunStore::History); });
    const std::string message =
        end_message_text(stored_text(settings_, setting::kEndMessage), texts_);
    const bool sound_plays = give_end_notice(message);
    const PeriodEnd end = period_end(run, ended, sound_plays);
    // Told before the next period starts, so that this end's notification is the one the start
    // finds.
    tell([&](SessionObserver& o) { o.period_ended(end); });
    next_period_may_have_changed();
    follow(end);
    follow_presence();
}

bool TimerSession::give_end_notice(const std::string& message) {
    const EndNotice notice = end_notice_for(settings_);
    if (hold_end_notice()) {
        // Only the latest end is worth telling once the user is free again.
        held_notice_ = notice;
        held_message_ = message;
        return false;
    }
    held_notice_.reset();
    if (notice.action == EndAction::PlaySound && sound_.play(notice.sound)) return true;
    // Without a device or a playable file, the end message stands in: an end is never silent.
    tell([&](SessionObserver& o) { o.end_message_due(message); });
    return false;
}

PeriodEnd TimerSession::period_end(const RunStart& run, WallClock::time_point ended,
                                   bool sound_plays) const {
    const CycleSettings cycle = cycle_settings(settings_);
    PeriodEnd end;
    end.ended = run.preset;
    end.minutes = countdown_.minutes_text();
    end.task = run.task;
    end.message = end_message_text(stored_text(settings_, setting::kEndMessage), texts_);
    end.next = cycle_.next(ended);
    end.next_minutes = preset_minutes_text(settings_, end.next);
    const bool wait_for_input =
        presence_settings(settings_).start_work_on_activity && idle_.detectable() == true;
    end.follow_up = follow_up_for(cycle, end.next, lock_.locked(), wait_for_input);
    end.notify = cycle.notify;
    end.sound_plays = sound_plays;
    end.notice_held = held_notice_.has_value();
    // Work may be carried on a little; a break's end is the time to start working.
    if (run.preset == Preset::Work) end.extend_minutes = cycle.extend_minutes;
    return end;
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
    // An hour's rest turns the next period to work: told when it does.
    clock_.wake_at(cycle_.fresh_start_at(now), [this] { next_period_may_have_changed(); });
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
    if (cycle_settings(settings_).pause_on_lock) watch_lock();
}

void TimerSession::watch_lock() {
    lock_.watch([this] { lock_changed(); });
}

void TimerSession::lock_changed() {
    tell([](SessionObserver& o) { o.lock_changed(); });
    if (lock_.locked()) {
        if (countdown_.state() == CountdownState::Running && run_ &&
            pauses_while_locked(cycle_settings(settings_), run_->preset) &&
            pause_or_resume() == ToggleResult::Paused) {
            paused_by_lock_ = true;
        }
        return;
    }
    // Only what the lock paused goes on: a pause of the user's own stays.
    if (paused_by_lock_ && countdown_.state() == CountdownState::Paused) pause_or_resume();
    paused_by_lock_ = false;
    if (const auto held = start_after_unlock_) start(*held, StartedBy::Automatic);
    follow_presence();
}

void TimerSession::end_with_window() {
    clock_.stop_ticks();
    // Its sound goes with it too.
    sound_.stop();
    countdown_ = Countdown();
    run_.reset();
    ends_at_.reset();
    cycle_ = Cycle(cycle_settings(settings_).long_break_every);
    paused_by_lock_ = false;
    start_after_unlock_.reset();
    paused_by_idle_ = false;
    start_at_input_.reset();
    held_notice_.reset();
    last_end_.reset();
    idle_.cancel();
    tell([&](SessionObserver& o) { o.countdown_changed(countdown_, ends_at_); });
    next_period_may_have_changed();
}
