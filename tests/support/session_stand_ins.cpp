/*
 * Moves time by hand and plays the outside world for a timer session, so that a test can run hours
 * in an instant and then read what the session did. The rig hands the session a clock and ports
 * that keep what they are given. The recording ports write to one shared journal, as the observer
 * does for many events, which puts calls from different directions in a single order. Time moves
 * in HandClock::advance, which runs ticks, wake-ups and the idle watch's call from inside its
 * loop, so callbacks may set new instants while it runs.
 */
#include "session_stand_ins.h"

#include "config_repair.h"

void HandClock::start_ticks(std::function<void()> tick) {
    tick_ = std::move(tick);
    // Only the monotonic instant is set: the first tick comes one second from now, and a later
    // change of the wall clock doesn't shift it.
    next_tick_ = steady_ + std::chrono::seconds(1);
}

void HandClock::wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) {
    wake_time_ = at;
    wake_ = std::move(wake);
}

// Steps from one due event to the next, setting both clocks to the event's instant before its
// callback runs, so the callback reads the time it was due. With ticks started at 0 s, advance(3
// s) ticks at 1, 2 and 3 s; the next, at 4 s, stays pending.
void HandClock::advance(std::chrono::seconds by) {
    const auto until = now_ + by;
    // Ticks are due by the monotonic clock; the wake-up by the wall clock.
    const auto steady_until = steady_ + by;
    // Ticks and the extra call are monotonic instants, the wake-up a wall instant; this puts them
    // on one scale by the clocks' present offset. With steady_ at 5 s and now_ at 09:00:05, an
    // instant of 7 s becomes 09:00:07.
    const auto as_wall = [this](SteadyClock::time_point t) { return now_ + (t - steady_); };
    for (;;) {
        const bool tick_due = next_tick_ && *next_tick_ <= steady_until;
        const bool wake_due = wake_time_ && *wake_time_ <= until;
        // The extra call goes first only when strictly earlier. If it and a tick are both due at 2
        // s, the tick runs, the next tick moves to 3 s, and the following round takes the call.
        const bool call_due = call_time_ && *call_time_ <= steady_until &&
                              (!tick_due || *call_time_ < *next_tick_) &&
                              (!wake_due || as_wall(*call_time_) < *wake_time_);
        if (call_due) {
            now_ = as_wall(*call_time_);
            steady_ = *call_time_;
            // Cleared before the call, so that an instant set from within it through call_at
            // survives.
            call_time_.reset();
            // A copy is run because the callback may assign call_ anew, which would destroy the
            // function while it is executing. The tick and the wake-up are copied for the same
            // reason.
            const auto call = call_;
            call();
            continue;
        }
        if (!tick_due && !wake_due) break;
        // On a tie the tick comes before the wake-up.
        if (tick_due && (!wake_due || as_wall(*next_tick_) <= *wake_time_)) {
            now_ = as_wall(*next_tick_);
            steady_ = *next_tick_;
            // Due again a second later, unless the tick stops or restarts the ticks.
            next_tick_ = steady_ + std::chrono::seconds(1);
            const auto tick = tick_;
            tick();
        } else {
            // The monotonic clock moves by the same distance as the wall clock, and must be worked
            // out before now_ is overwritten.
            steady_ += *wake_time_ - now_;
            now_ = *wake_time_;
            // A wake-up comes once; clearing it first lets the callback ask for another.
            wake_time_.reset();
            const auto wake = wake_;
            wake();
        }
    }
    // Covers the stretch after the last event, or the whole of it when nothing was due.
    steady_ = steady_until;
    now_ = until;
}

void HandClock::set_wall_clock_by(std::chrono::seconds by) { now_ += by; }

// There is one slot: a new instant replaces the pending one, and nullopt withdraws it.
void HandClock::call_at(std::optional<SteadyClock::time_point> at, std::function<void()> call) {
    call_time_ = at;
    call_ = std::move(call);
}

void HandIdle::watch(std::function<void()> changed) {
    // The first watcher stays, and later ones are ignored. An empty function leaves the watch
    // unfollowed, since watched() tests changed_ itself.
    if (!changed_) changed_ = std::move(changed);
}

void HandIdle::answer(bool detectable) {
    detectable_ = detectable;
    if (changed_) changed_();
}

IdleWatch::Duration HandIdle::idle() const {
    return std::chrono::duration_cast<Duration>(clock_.steady_now() - last_input_);
}

void HandIdle::when_idle(Duration after, std::function<void(Duration idle)> away) {
    // Refused only after an answer of false. While detectable_ is still unset the comparison is
    // false too, so a request made before the desktop answers is kept.
    if (detectable_ == false) return;
    away_ = std::move(away);
    after_ = after;
    const auto due = last_input_ + after;
    // Counted from the last input: a threshold already passed fires at once.
    if (due <= clock_.steady_now()) {
        // Withdraws the instant an earlier request may have left in the clock's single slot.
        clock_.call_at(std::nullopt, {});
        fire_away();
        return;
    }
    // With the last input at 0 s and a threshold of 300 s, asking at 100 s sets the call for 300
    // s, not 400 s.
    clock_.call_at(due, [this] { fire_away(); });
}

void HandIdle::when_active(std::function<void()> back) {
    if (detectable_ != false) back_ = std::move(back);
}

void HandIdle::fire_away() {
    if (!away_) return;
    const auto away = std::move(away_);
    // A moved-from std::function has no specified content, so it is emptied explicitly. This
    // happens before the call, so that away can ask for the next idleness without its request
    // being wiped.
    away_ = {};
    journal_.push_back("away");
    away(idle());
}

// Drops both requests and the clock's call, but keeps the last input and the watcher, so idle time
// goes on counting.
void HandIdle::cancel() {
    away_ = {};
    back_ = {};
    clock_.call_at(std::nullopt, {});
}

void HandIdle::input() {
    last_input_ = clock_.steady_now();
    journal_.push_back("input");
    // A watch for idleness counts anew from this input.
    if (away_) clock_.call_at(last_input_ + after_, [this] { fire_away(); });
    if (back_) {
        // Taken out before it runs: it answers one input only, and may call when_active again for
        // the next.
        const auto back = std::move(back_);
        back_ = {};
        back();
    }
}

void HandBusy::watch(std::function<void()> changed) {
    if (!changed_) changed_ = std::move(changed);
}

void HandBusy::set(bool busy) {
    busy_ = busy;
    // Unwatched, the value is stored without counting as an answer, so busy() stays false until
    // there is a watcher and an answer of true.
    if (watched()) detectable_ = true;
    if (changed_) changed_();
}

void HandBusy::answer(bool detectable) {
    detectable_ = detectable;
    if (changed_) changed_();
}

bool KeptLog::append(const PeriodRun& run) {
    const std::string entry = log_entry(run);
    // Journaled before the failure check, so a failed attempt still shows in the order of events.
    journal_.push_back("log " + entry);
    if (fails) return false;
    entries.push_back(entry);
    return true;
}

bool KeptLog::replace_last(const PeriodRun& run) {
    const std::string entry = log_entry(run);
    journal_.push_back("log replaced " + entry);
    if (fails) return false;
    if (entries.empty()) {
        // With nothing to replace, the entry is added, so a replacement after a failed append
        // still leaves one entry.
        entries.push_back(entry);
    } else {
        entries.back() = entry;
    }
    return true;
}

RunRecorder::Result KeptHistory::replace_last(const PeriodRun& run) {
    journal_.push_back("history replaced " + std::to_string(run.minutes) + " " +
                       std::to_string(preset_number(run.preset)));
    // A test sets result to play a failure: the attempt is journaled, but runs stays as it was.
    if (result != Result::Recorded) return result;
    if (runs.empty()) {
        runs.push_back(run);
    } else {
        runs.back() = run;
    }
    return result;
}

void KeptHistory::open() {
    // Repeated calls are harmless, and only the first is journaled.
    if (!opened) journal_.push_back("history opened");
    opened = true;
}

RunRecorder::Result KeptHistory::record(const PeriodRun& run) {
    journal_.push_back("history " + std::to_string(run.minutes) + " " +
                       std::to_string(preset_number(run.preset)));
    if (result == Result::Recorded) runs.push_back(run);
    return result;
}

bool KeptSound::play(int sound) {
    journal_.push_back("sound " + std::to_string(sound) + (device ? "" : " (no device)"));
    return device;
}

void HandLock::watch(std::function<void()> changed) {
    if (!changed_) changed_ = std::move(changed);
}

void HandLock::set(bool locked) {
    locked_ = locked;
    if (watched()) detectable_ = true;
    if (changed_) changed_();
}

void HandLock::answer(bool detectable) {
    detectable_ = detectable;
    if (changed_) changed_();
}

void ToldSession::countdown_changed(const Countdown& countdown,
                                    std::optional<std::chrono::system_clock::time_point> ends_at) {
    // Keeps changes, not calls: being told A, A, B leaves A, B, while A, B, A leaves all three.
    if (times.empty() || times.back() != countdown.shown_time())
        times.push_back(countdown.shown_time());
    this->ends_at = ends_at;
}

void ToldSession::presets_changed(const std::array<std::string, kPresetCount>& labels) {
    this->labels.assign(labels.begin(), labels.end());
}

namespace {

const char* reason_word(PauseReason reason) {
    const char* word = pause_reason_word(reason);
    // An empty word would leave bare brackets in the journal.
    return *word != '\0' ? word : "none";
}

const char* reason_word(AbandonReason reason) {
    switch (reason) {
        case AbandonReason::AnotherStart:
            return "another start";
        case AbandonReason::WindowClosed:
            return "window closed";
        case AbandonReason::CarriedOn:
            return "carried on";
    }
    return "";
}

}  // namespace

void ToldSession::period_started(const PeriodRun& run) {
    journal_.push_back(std::string("started ") + facts_of(run.preset).word +
                       (run.automatic() ? " by itself" : ""));
    // Both lists grow together, so the same index names the same start in each.
    started.emplace_back(run.preset, run.automatic());
    started_runs.push_back(run);
}

void ToldSession::period_paused(const PeriodRun& run, PauseReason why) {
    journal_.push_back(std::string("paused ") + facts_of(run.preset).word + " (" +
                       reason_word(why) + ")");
    paused.emplace_back(run, why);
}

void ToldSession::period_resumed(const PeriodRun& run, PauseReason by) {
    journal_.push_back(std::string("resumed ") + facts_of(run.preset).word + " (" +
                       reason_word(by) + ")");
    resumed.emplace_back(run, by);
}

void ToldSession::period_extended(const PeriodRun& run, long added) {
    journal_.push_back(std::string("extended ") + facts_of(run.preset).word + " by " +
                       std::to_string(added));
    extended.emplace_back(run, added);
}

void ToldSession::period_carried_on(const PeriodRun& run, long added) {
    journal_.push_back(std::string("carried on ") + facts_of(run.preset).word + " by " +
                       std::to_string(added));
    carried_on.emplace_back(run, added);
}

void ToldSession::period_ended(const PeriodEnd& end) {
    journal_.push_back(std::string("ended ") + facts_of(end.run.preset).word);
    ended.push_back(end);
}

void ToldSession::period_abandoned(const PeriodRun& run, AbandonReason why) {
    journal_.push_back(std::string("abandoned ") + facts_of(run.preset).word + " (" +
                       reason_word(why) + ")");
    abandoned.emplace_back(run, why);
}

void ToldSession::end_message_due(const std::string& message) {
    journal_.push_back("message " + message);
    messages.push_back(message);
}

void ToldSession::task_changed(const std::string& task, const std::vector<std::string>& offered) {
    tasks.push_back(task);
    this->offered = offered;
}

void ToldSession::run_not_stored(RunStore where) {
    journal_.push_back(where == RunStore::Log ? "told: not logged" : "told: not recorded");
    not_stored.push_back(where);
}

namespace {

IniFile settings_with(const std::map<std::string, std::string>& values) {
    IniFile ini;
    // The defaults go in first, so the test's values win. No repair follows, so the session gets
    // those values exactly as given.
    repair_settings(ini);
    for (const auto& [where, value] : values) {
        // Splits at the first slash: "a/b/c" is section "a", key "b/c". A name without a slash
        // would serve as both section and key.
        const auto slash = where.find('/');
        ini.set(where.substr(0, slash), where.substr(slash + 1), value);
    }
    return ini;
}

}  // namespace

SessionRig::SessionRig(const std::map<std::string, std::string>& values)
    : settings(settings_with(values)),
      session(settings, TimerSession::Ports{clock, log, history, sound, lock, idle, busy}) {
    // Done in the body because told is declared after session and so is not yet built when the
    // session is.
    session.add_observer(&told);
}

// Members are destroyed in reverse order, told before session, so the session must let go of the
// observer first.
SessionRig::~SessionRig() { session.remove_observer(&told); }

std::vector<std::string> SessionRig::journal_of(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : journal) {
        // Matches at the start only. A short prefix takes in more: "log" also finds the "log
        // replaced" entries.
        if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
    }
    return found;
}
