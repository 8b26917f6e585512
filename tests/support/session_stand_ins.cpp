#include "session_stand_ins.h"

#include "config_repair.h"

void HandClock::start_ticks(std::function<void()> tick) {
    tick_ = std::move(tick);
    next_tick_ = steady_ + std::chrono::seconds(1);
}

void HandClock::wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) {
    wake_time_ = at;
    wake_ = std::move(wake);
}

void HandClock::advance(std::chrono::seconds by) {
    const auto until = now_ + by;
    // Ticks are due by the monotonic clock; the wake-up by the wall clock.
    const auto steady_until = steady_ + by;
    const auto as_wall = [this](SteadyClock::time_point t) { return now_ + (t - steady_); };
    for (;;) {
        const bool tick_due = next_tick_ && *next_tick_ <= steady_until;
        const bool wake_due = wake_time_ && *wake_time_ <= until;
        if (!tick_due && !wake_due) break;
        if (tick_due && (!wake_due || as_wall(*next_tick_) <= *wake_time_)) {
            now_ = as_wall(*next_tick_);
            steady_ = *next_tick_;
            // Due again a second later, unless the tick stops or restarts the ticks.
            next_tick_ = steady_ + std::chrono::seconds(1);
            const auto tick = tick_;
            tick();
        } else {
            steady_ += *wake_time_ - now_;
            now_ = *wake_time_;
            wake_time_.reset();
            const auto wake = wake_;
            wake();
        }
    }
    steady_ = steady_until;
    now_ = until;
}

void HandClock::set_wall_clock_by(std::chrono::seconds by) { now_ += by; }

bool KeptLog::append(const std::string& entry) {
    journal_.push_back("log " + entry);
    if (fails) return false;
    entries.push_back(entry);
    return true;
}

void KeptHistory::open() {
    if (!opened) journal_.push_back("history opened");
    opened = true;
}

RunRecorder::Result KeptHistory::record(const CompletedRun& run) {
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
    if (changed_) changed_();
}

void HandLock::answer(bool detectable) {
    detectable_ = detectable;
    if (changed_) changed_();
}

void ToldSession::countdown_changed(const Countdown& countdown,
                                    std::optional<std::chrono::system_clock::time_point> ends_at) {
    if (times.empty() || times.back() != countdown.shown_time())
        times.push_back(countdown.shown_time());
    this->ends_at = ends_at;
}

void ToldSession::presets_changed(const std::array<std::string, kPresetCount>& labels) {
    this->labels.assign(labels.begin(), labels.end());
}

void ToldSession::period_started(Preset preset, bool automatic) {
    journal_.push_back(std::string("started ") + facts_of(preset).word +
                       (automatic ? " by itself" : ""));
    started.emplace_back(preset, automatic);
}

void ToldSession::period_ended(const PeriodEnd& end) {
    journal_.push_back(std::string("ended ") + facts_of(end.ended).word);
    ended.push_back(end);
}

void ToldSession::run_not_stored(RunStore where) {
    journal_.push_back(where == RunStore::Log ? "told: not logged" : "told: not recorded");
    not_stored.push_back(where);
}

namespace {

IniFile settings_with(const std::map<std::string, std::string>& values) {
    IniFile ini;
    repair_settings(ini);
    for (const auto& [where, value] : values) {
        const auto slash = where.find('/');
        ini.set(where.substr(0, slash), where.substr(slash + 1), value);
    }
    return ini;
}

}  // namespace

SessionRig::SessionRig(const std::map<std::string, std::string>& values)
    : settings(settings_with(values)),
      session(settings, TimerSession::Ports{clock, log, history, sound, lock}) {
    session.add_observer(&told);
}

SessionRig::~SessionRig() { session.remove_observer(&told); }

std::vector<std::string> SessionRig::journal_of(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : journal) {
        if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
    }
    return found;
}
