// The session's clock and ports as the tests play them: a clock moved by hand, a log, a history,
// an end sound, a screen lock, the user's input and being busy, that keep what they were given,
// each in one journal shared with the others, so that a test can see in which order the outside was
// reached. And a session wired to them all, on settings of the test's choosing, with an observer
// that keeps what it was told.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "timer_session.h"

using Journal = std::vector<std::string>;

class HandClock : public SessionClock {
public:
    // 2026-12-15 09:00:00 UTC: any fixed instant does.
    static constexpr WallClock::time_point kStart =
        WallClock::time_point(std::chrono::seconds(1797325200));

    WallClock::time_point now() const override { return now_; }
    SteadyClock::time_point steady_now() const override { return steady_; }
    void start_ticks(std::function<void()> tick) override;
    void stop_ticks() override { next_tick_.reset(); }
    void wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) override;

    // Moves the time on, calling each tick and the wake-up as it falls due, in order.
    void advance(std::chrono::seconds by);
    // Sets the wall clock by this much, as a user or a time server does: nothing else moves.
    void set_wall_clock_by(std::chrono::seconds by);
    // The machine sleeps this long: the wall clock moves on, the monotonic clock and the ticks
    // stand still, and as it wakes a wake-up that fell due meanwhile comes (the real clock's
    // alarm is on the wall clock).
    void sleep(std::chrono::seconds by);
    // One more call at an instant of the monotonic clock, for the stand-ins that count time
    // (HandIdle); nothing drops it.
    void call_at(std::optional<SteadyClock::time_point> at, std::function<void()> call);
    bool ticking() const { return next_tick_.has_value(); }
    std::optional<WallClock::time_point> wake_time() const { return wake_time_; }

private:
    WallClock::time_point now_ = kStart;
    SteadyClock::time_point steady_;
    std::optional<SteadyClock::time_point> next_tick_;
    std::function<void()> tick_;
    std::optional<WallClock::time_point> wake_time_;
    std::function<void()> wake_;
    std::optional<SteadyClock::time_point> call_time_;
    std::function<void()> call_;
};

class KeptLog : public RunLog {
public:
    explicit KeptLog(Journal& journal) : journal_(journal) {}
    bool append(const PeriodRun& run) override;
    bool replace_last(const PeriodRun& run) override;
    std::vector<std::string> entries;  // as log_entry writes them
    bool fails = false;

private:
    Journal& journal_;
};

class KeptHistory : public RunRecorder {
public:
    explicit KeptHistory(Journal& journal) : journal_(journal) {}
    void prepare() override { ++prepared; }
    void open() override;
    Result record(const PeriodRun& run) override;
    Result replace_last(const PeriodRun& run) override;
    // Kept beside the finished runs, unjournaled: the journal tells what the session does
    // outside, and these change nothing there.
    Result record_cut_short(const PeriodRun& run, CutShort how) override {
        if (result == Result::Recorded) cut_short.emplace_back(run, how);
        return result;
    }
    std::vector<PeriodRun> runs;
    std::vector<std::pair<PeriodRun, CutShort>> cut_short;
    int prepared = 0;
    bool opened = false;
    Result result = Result::Recorded;

private:
    Journal& journal_;
};

// The sounds as the tests play them: each kept with its instant on the hand clock, and journaled
// as "sound 2" (built-in sound 2), "sound FILE", "sound 2 for FILE" (in place of a file that
// cannot play), "sound warning", "sound tick", each with " at VOLUME" unless it is 100.
class KeptSound : public TimerSounds {
public:
    KeptSound(const HandClock& clock, Journal& journal) : clock_(clock), journal_(journal) {}
    Played play_end(const std::string& file, int built_in, int volume) override;
    void play_warning(int volume) override { keep("warning", volume); }
    void tick(int volume) override { keep("tick", volume); }
    void stop() override { journal_.push_back("sound stopped"); }
    bool device = true;                   // false: nothing can play
    std::vector<std::string> unplayable;  // the files that cannot play

    struct Heard {
        std::string what;         // "end", "warning" or "tick"
        std::chrono::seconds at;  // since HandClock::kStart
        int volume;
    };
    std::vector<Heard> heard;
    // The instants (since HandClock::kStart) of what, in order.
    std::vector<long> instants_of(const std::string& what) const;

private:
    void keep(const std::string& what, int volume, const std::string& name = {});

    const HandClock& clock_;
    Journal& journal_;
};

// The screen lock as the tests play it. As a real watch, it says locked only once it follows the
// lock and the desktop has answered; a change the desktop tells to a watch is itself an answer.
class HandLock : public LockWatch {
public:
    void watch(std::function<void()> changed) override;
    bool locked() const override { return watched() && detectable_ == true && locked_; }
    std::optional<bool> detectable() const override { return detectable_; }
    // As the desktop tells it.
    void set(bool locked);
    void answer(bool detectable);
    bool watched() const { return static_cast<bool>(changed_); }

private:
    std::function<void()> changed_;
    bool locked_ = false;
    std::optional<bool> detectable_;
};

// The user's input as the tests play it: idle time runs on the hand clock from the last input().
// Where the desktop has answered that nothing tells, nothing asked is kept.
class HandIdle : public IdleWatch {
public:
    HandIdle(HandClock& clock, Journal& journal) : clock_(clock), journal_(journal) {}
    void watch(std::function<void()> changed) override;
    std::optional<bool> detectable() const override { return detectable_; }
    void when_idle(Duration after, std::function<void(Duration idle)> away) override;
    void when_active(std::function<void()> back) override;
    void cancel() override;
    // As the desktop tells it.
    void answer(bool detectable);
    // A key or the pointer, now.
    void input();
    Duration idle() const;
    bool watched() const { return static_cast<bool>(changed_); }
    bool waits_for_idle() const { return static_cast<bool>(away_); }
    bool waits_for_input() const { return static_cast<bool>(back_); }

private:
    void fire_away();

    HandClock& clock_;
    Journal& journal_;
    std::function<void()> changed_;
    std::optional<bool> detectable_;
    SessionClock::SteadyClock::time_point last_input_{};
    std::function<void(Duration)> away_;
    Duration after_{};
    std::function<void()> back_;
};

// Whether the user is busy, as the tests play it; busy, as with HandLock, only once followed and
// answered.
class HandBusy : public BusyWatch {
public:
    void watch(std::function<void()> changed) override;
    bool busy() const override { return watched() && detectable_ == true && busy_; }
    std::optional<bool> detectable() const override { return detectable_; }
    void set(bool busy);
    void answer(bool detectable);
    bool watched() const { return static_cast<bool>(changed_); }

private:
    std::function<void()> changed_;
    bool busy_ = false;
    std::optional<bool> detectable_;
};

// What the session told, as it told it.
class ToldSession : public SessionObserver {
public:
    explicit ToldSession(Journal& journal) : journal_(journal) {}
    std::vector<std::string> labels;
    std::vector<std::pair<Preset, bool>> started;  // preset, automatic
    std::vector<PeriodRun> started_runs;           // the same, whole
    std::vector<std::pair<PeriodRun, PauseReason>> paused;
    std::vector<std::pair<PeriodRun, PauseReason>> resumed;
    std::vector<std::pair<PeriodRun, long>> extended;
    std::vector<std::pair<PeriodRun, long>> carried_on;
    std::vector<std::pair<PeriodRun, AbandonReason>> abandoned;
    std::vector<PeriodEnd> ended;
    std::optional<Preset> next;
    std::vector<std::string> times;  // what the label showed, change by change
    std::optional<std::chrono::system_clock::time_point> ends_at;
    std::vector<RunStore> not_stored;
    std::vector<Preset> refused;
    std::vector<std::string> messages;  // end messages to be shown
    std::vector<std::string> replaced;  // sound files the built-in sound played in place of
    int lock_changes = 0;
    int presence_changes = 0;
    std::vector<std::string> tasks;    // the task, change by change ("" for none)
    std::vector<std::string> offered;  // the tasks offered, as told last
    // The end of a pause for a while, change by change (nothing: none), and each that came.
    std::vector<std::optional<std::chrono::system_clock::time_point>> paused_until;
    std::vector<std::optional<PeriodRun>> pauses_over;
    std::vector<std::pair<PeriodRun, long>> postponed;
    std::vector<PeriodRun> skipped;
    std::vector<BreakScreenView> break_screens;  // as told, change by change

    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    void period_started(const PeriodRun& run) override;
    void period_paused(const PeriodRun& run, PauseReason why) override;
    void period_resumed(const PeriodRun& run, PauseReason by) override;
    void period_extended(const PeriodRun& run, long added) override;
    void period_carried_on(const PeriodRun& run, long added) override;
    void period_ended(const PeriodEnd& end) override;
    void period_abandoned(const PeriodRun& run, AbandonReason why) override;
    void next_period_changed(Preset next) override { this->next = next; }
    void run_not_stored(RunStore where) override;
    void start_refused(Preset preset) override { refused.push_back(preset); }
    void lock_changed() override { ++lock_changes; }
    void presence_changed() override { ++presence_changes; }
    void end_message_due(const std::string& message) override;
    void end_sound_replaced(const std::string& file) override;
    void task_changed(const std::string& task, const std::vector<std::string>& offered) override;
    void paused_until_changed(std::optional<std::chrono::system_clock::time_point> until) override;
    void pause_for_a_while_over(const std::optional<PeriodRun>& resumed) override;
    void period_postponed(const PeriodRun& run, long added) override;
    void period_skipped(const PeriodRun& run) override;
    void break_screen_changed(const BreakScreenView& view) override {
        break_screens.push_back(view);
    }

private:
    Journal& journal_;
};

// A session on the defaults of a fresh config.ini with these values replaced ({"section/key",
// value}), on the stand-ins above, watched from the start.
class SessionRig {
public:
    explicit SessionRig(const std::map<std::string, std::string>& values = {});
    SessionRig(std::initializer_list<std::pair<const std::string, std::string>> values)
        : SessionRig(std::map<std::string, std::string>(values)) {}
    ~SessionRig();
    SessionRig(const SessionRig&) = delete;
    SessionRig& operator=(const SessionRig&) = delete;

    IniFile settings;
    Journal journal;
    HandClock clock;
    KeptLog log{journal};
    KeptHistory history{journal};
    KeptSound sound{clock, journal};
    HandLock lock;
    HandIdle idle{clock, journal};
    HandBusy busy;
    TimerSession session;
    ToldSession told{journal};

    const Countdown& countdown() const { return session.countdown(); }
    // The journal's entries that begin with prefix, in order.
    std::vector<std::string> journal_of(const std::string& prefix) const;
};
