// The running timer: one countdown at a time in the cycle of work and breaks. It owns the
// countdown, the cycle, the run that was started (recorded once, when it starts), the instant the
// countdown ends, the pauses for a locked screen and for a user away from the desk, the automatic
// starts, an end notice held while the user is busy and the task work is for, and completes a
// period in one place. It reaches the outside only through its clock and its ports
// (session_ports.h), and tells its observers what changed: the windows, the session bus, the panel
// and the notifications all show it. No toolkit: it runs headless on a clock moved by hand.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "break_screen_view.h"
#include "countdown.h"
#include "cycle.h"
#include "end_notice.h"
#include "follow_up.h"
#include "ini_file.h"
#include "period_run.h"
#include "preset.h"
#include "session_clock.h"
#include "session_observer.h"
#include "session_ports.h"
#include "started_by.h"
#include "translatable.h"

class TimerSession {
public:
    using WallClock = SessionClock::WallClock;

    struct Ports {
        SessionClock& clock;
        RunLog& log;
        RunRecorder& recorder;
        TimerSounds& sound;
        LockWatch& lock;
        IdleWatch& idle;
        BusyWatch& busy;
    };

    // settings, the ports and texts must outlive the session. settings is read when it is needed
    // (a start reads the preset's minutes then); after a save, call settings_changed. texts
    // translates the presets' labels and the default end message.
    TimerSession(const IniFile& settings, Ports ports, const Translator& texts = source_texts());
    ~TimerSession();
    TimerSession(const TimerSession&) = delete;
    TimerSession& operator=(const TimerSession&) = delete;

    // What a preset button does: abandons whatever runs or is paused and starts the preset anew.
    // A preset whose minutes are no number does nothing; one whose minutes are more than a
    // countdown can hold is refused, and whatever runs goes on.
    void start(Preset preset, StartedBy by);
    // Starts the period that comes next in the cycle, as its preset button would.
    void start_next(StartedBy by);
    // The user's pause or resume; a pause the lock made is the user's from then on.
    void toggle();
    // More minutes for the period that runs or is paused; with nothing running, the period that
    // ended last goes on for them (carry_on), and so does work that ended within
    // kExtendsWorkWithin while the break that started by itself at its end runs. false: nothing
    // to extend, or the whole would be more than a countdown holds.
    bool extend(long minutes);
    static constexpr std::chrono::minutes kExtendsWorkWithin{1};
    // The period that ended last goes on for more minutes, as one run with it: its log entry and
    // its record are replaced by the whole run's at the end. A period that started by itself at
    // that end is abandoned, unlogged. false when a period of the user's own has started since,
    // nothing has ended yet, or the end is an hour's rest ago (Cycle::kFreshStartAfter).
    bool carry_on(long minutes);
    // What an extension adds unless told otherwise: the settings' extend_minutes.
    long extend_minutes() const;
    // One tick of the countdown: the clock calls it each second while a countdown runs.
    void tick();
    // What runs or is paused, or the period that ended last until the next start (ends_at: when
    // it completes, or completed); nothing before the first start and after the window closed.
    std::optional<PeriodRun> run() const;

    // The settings were saved: the presets are labelled anew, the cycle's count and the pause
    // for the lock take effect at once; the running countdown goes on as it was.
    void settings_changed();
    // Begins following the screen lock, for the settings window to know whether it can be.
    void watch_lock();
    // Begins following input and whether the user is busy, for the settings window to know
    // whether they can be.
    void watch_presence();
    // The history is wanted now (the statistics, the tasks to offer): it opens unless it is open.
    void open_history() { recorder_.open(); }
    // The timer's window is gone: whatever runs or is paused ends with it, unlogged, a sound that
    // plays stops, and the cycle starts afresh, as in a new window.
    void end_with_window();

    const Countdown& countdown() const { return countdown_; }
    // While the countdown runs, the wall-clock instant it completes.
    std::optional<WallClock::time_point> ends_at() const { return ends_at_; }
    Preset next_period() const;
    // The preset of what runs or is paused, or ended last (see run()).
    std::optional<Preset> running_preset() const {
        return started_ ? std::optional<Preset>(started_->run.preset) : std::nullopt;
    }
    // Where the period started last stands in the cycle's round (Cycle::place).
    std::optional<Cycle::Place> place_in_round() const { return cycle_.place(); }
    bool locked() const { return lock_.locked(); }
    std::optional<bool> lock_detectable() const { return lock_.detectable(); }
    std::optional<bool> idle_detectable() const { return idle_.detectable(); }
    std::optional<bool> busy_detectable() const { return busy_.detectable(); }
    // As the desktop said last; false while it is not followed.
    bool busy() const { return busy_.busy(); }
    // None unless the countdown is paused.
    PauseReason pause_reason() const;
    std::array<std::string, kPresetCount> preset_labels() const;

    // The task of the current and next work periods (task_text.h); empty for none. Breaks have
    // none: a work period takes the task current when it starts, or one set while it runs.
    const std::string& task() const { return task_; }
    // Sets the task as normalize_task keeps it; an empty text clears it. false, with nothing
    // changed, for one that task_fits refuses.
    bool set_task(std::string_view typed);
    // The tasks the history holds, the one used last first: given whenever the history opens or
    // changes, for the tasks to offer.
    void set_recent_tasks(std::vector<std::string> recent);
    // The tasks to offer for choosing: the current one first when the recent ones lack it, then
    // the recent ones; at most kOfferedTasks, each once.
    std::vector<std::string> offered_tasks() const;
    static constexpr std::size_t kOfferedTasks = 6;

    // A pause for a while (timer_session_pause_until.cpp): whatever runs pauses, and nothing
    // starts by itself, until the instant; then it all goes on by itself. A start or a resume of
    // the user's own ends it early; another pause for a while moves its end. false, with nothing
    // changed, for an instant that is not after now.
    bool pause_until(WallClock::time_point until);
    // The same for minutes from now, and until the local clock next shows a time of day
    // (minutes after midnight: later today, else tomorrow).
    bool pause_for(std::chrono::minutes minutes);
    bool pause_until_time_of_day(int minute);
    std::optional<WallClock::time_point> paused_until() const { return paused_until_; }

    // Working hours (timer_session_hours.cpp): outside them nothing starts by itself, the user's
    // absence pauses nothing and no break screen is to appear; a period that runs as they end
    // finishes as it would. Always within them while none are set.
    bool within_working_hours() const;
    bool within_working_hours_at(WallClock::time_point when) const;
    // The break screen (timer_session_break.cpp): what it shows, or why not, at the level the
    // settings give; and what the user may do there. A postpone lets the work that ended go on
    // for postpone_minutes, as one run with it, and the break comes again at its end; a skip ends
    // the break now (one offered is recorded as skipped at once) and work follows as the cycle
    // says; the emergency exit ends it at any level, recorded as such.
    BreakScreenView break_screen() const;
    BreakAnswer postpone();
    BreakAnswer skip();
    BreakAnswer emergency_exit();
    // Escape: the screen goes where the level allows it (gentle), and the break runs on.
    bool hide_break_screen();
    // The offer's button: the break it offers starts now. false when none is offered.
    bool start_offered_break();

    // An observer is told the presets, the countdown, the next period and the task at once, then
    // every change until it is removed; it may remove itself (or another) while being told.
    void add_observer(SessionObserver* observer);
    void remove_observer(SessionObserver* observer);

private:
    using SteadyInstant = SessionClock::SteadyClock::time_point;

    // What was started, recorded once as it starts: the run (without its end, which ends_at_
    // holds) and the same start on the clock that never steps.
    struct Started {
        PeriodRun run;
        SteadyInstant steady_at;
    };
    // The run that ended last, to be carried on: its countdown as it finished, and the cycle as
    // it stood before that end.
    struct EndedRun {
        Started started;
        Cycle cycle_before;
        Countdown countdown;
    };

    // Whether a countdown runs or is paused: a period that a start or the window's closing
    // abandons.
    bool counting() const;
    // why: who pauses it or ends its pause; told to the observers with it.
    ToggleResult pause_or_resume(PauseReason why);
    void abandon(AbandonReason why);
    // A run cut short (timer_session_cut_short.cpp): kept in the history apart from the
    // finished runs, with the minutes it really counted.
    void keep_cut_short(const PeriodRun& run, AbandonReason why);
    bool extends_the_work_that_ended() const;
    void count_from(WallClock::time_point now);
    void follow_the_wall_clock(bool completed);
    void complete();
    PeriodRun completed_run(WallClock::time_point ended) const;
    bool give_end_notice(const std::string& message);
    void follow(const PeriodEnd& end);
    void lock_changed();
    void watch_lock_if_wanted();
    void next_period_may_have_changed();

    // Away from the desk and busy (timer_session_presence.cpp).
    void watch_presence_if_wanted();
    void follow_presence();
    void user_away(IdleWatch::Duration idle);
    void user_back();
    void busy_changed();
    bool hold_end_notice() const;
    void give_held_notice();

    // The task (timer_session_task.cpp).
    void tasks_changed();

    // A pause for a while (timer_session_pause_until.cpp). by_itself: it came to its end, and
    // what it held goes on; otherwise the user ended it, and only its end is told.
    void end_pause_for_a_while(bool by_itself);
    // Whether an automatic start may happen now: no pause for a while, within working hours.
    bool starts_by_itself_now() const;

    // The session's one wake-up (timer_session_wake.cpp), at the earliest instant anything
    // waits for: an hour's rest, the end of a pause for a while, working hours beginning or
    // ending.
    void arrange_wake_up(WallClock::time_point now);
    void woken();
    // The break screen (timer_session_break.cpp).
    void break_follows_start(Preset preset);
    void break_follows_end(const PeriodEnd& end);
    void break_gives_way();
    void break_screen_ends();
    BreakAnswer end_break(BreakEnding how);
    void end_break_now(BreakEnding how);
    void keep_break_on_the_wall_clock();
    void break_screen_may_have_changed();
    bool break_runs() const;
    // The sounds (timer_session_sound.cpp).
    bool play_end_sound(int built_in, Preset ended);
    void sound_the_second();

    template <typename Call>
    void tell(Call call);

    const IniFile& settings_;
    SessionClock& clock_;
    RunLog& log_;
    RunRecorder& recorder_;
    TimerSounds& sound_;
    LockWatch& lock_;
    IdleWatch& idle_;
    BusyWatch& busy_;
    const Translator& texts_;
    std::vector<SessionObserver*> observers_;

    Countdown countdown_;
    std::optional<Started> started_;
    std::optional<EndedRun> last_end_;  // until a start of the user's own, or the next end
    std::optional<WallClock::time_point> ends_at_;
    Cycle cycle_;
    bool paused_by_lock_ = false;               // the lock paused the countdown, not the user
    std::optional<Preset> start_after_unlock_;  // an automatic start held back by the lock
    bool paused_by_idle_ = false;               // the user's absence paused it: input resumes it
    // When input last resumed it; a toggle this soon after is the same press.
    std::optional<SessionClock::SteadyClock::time_point> resumed_by_input_at_;
    static constexpr std::chrono::seconds kSameInput{2};
    long counter_when_counting_began_ = 0;  // since then, every tick was counted
    std::optional<Preset> start_at_input_;  // an automatic start held until the first input
    std::optional<EndNotice> held_notice_;  // the end's sound or message, held while busy
    std::string held_message_;
    Preset held_end_of_ = Preset::Work;       // the period whose end's notice is held
    std::vector<std::string> told_replaced_;  // the user's sound files told unplayable
    std::string task_;
    std::vector<std::string> recent_tasks_;
    std::optional<WallClock::time_point> paused_until_;  // a pause for a while ends then
    bool paused_for_a_while_ = false;                    // it paused the countdown
    // The work that ended last, while its break is offered or runs: what a postpone carries on.
    std::optional<EndedRun> postponable_;
    std::optional<Preset> offered_break_;  // work ended and this break did not start by itself
    bool break_screen_hidden_ = false;     // until the next break or offer
    std::optional<BreakScreenView> told_break_screen_;
};

template <typename Call>
void TimerSession::tell(Call call) {
    // An observer may go (a window closing) while the others are told.
    const std::vector<SessionObserver*> told = observers_;
    for (SessionObserver* observer : told) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            call(*observer);
    }
}
