// The running timer: one countdown at a time in the cycle of work and breaks. It owns the
// countdown, the cycle, the run that was started (recorded once, when it starts), the instant the
// countdown ends, the pause for a locked screen and the automatic starts, and completes a period
// in one place. It reaches the outside only through its clock and its ports (session_ports.h),
// and tells its observers what changed: the windows, the session bus, the panel and the
// notifications all show it. No toolkit: it runs headless on a clock moved by hand.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "countdown.h"
#include "cycle.h"
#include "ini_file.h"
#include "period_end.h"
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
        EndSound& sound;
        LockWatch& lock;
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
    // One tick of the countdown: the clock calls it each second while a countdown runs.
    void tick();

    // The settings were saved: the presets are labelled anew, the cycle's count and the pause
    // for the lock take effect at once; the running countdown goes on as it was.
    void settings_changed();
    // Begins following the screen lock, for the settings window to know whether it can be.
    void watch_lock();
    // The timer's window is gone: whatever runs or is paused ends with it, unlogged, a sound that
    // plays stops, and the cycle starts afresh, as in a new window.
    void end_with_window();

    const Countdown& countdown() const { return countdown_; }
    // While the countdown runs, the wall-clock instant it completes.
    std::optional<WallClock::time_point> ends_at() const { return ends_at_; }
    Preset next_period() const;
    bool locked() const { return lock_.locked(); }
    std::optional<bool> lock_detectable() const { return lock_.detectable(); }
    std::array<std::string, kPresetCount> preset_labels() const;

    // An observer is told the presets, the countdown and the next period at once, then every
    // change until it is removed; it may remove itself (or another) while being told.
    void add_observer(SessionObserver* observer);
    void remove_observer(SessionObserver* observer);

private:
    // What was started, recorded once as it starts.
    struct RunStart {
        WallClock::time_point at;
        SessionClock::SteadyClock::time_point
            steady_at;  // the same instant, on a clock that never steps
        Preset preset = Preset::Work;
        long minutes = 0;
        StartedBy by = StartedBy::Unknown;
    };

    ToggleResult pause_or_resume();
    void count_from(WallClock::time_point now);
    void follow_the_wall_clock(bool completed);
    void complete();
    bool give_end_notice();
    PeriodEnd period_end(const RunStart& run, WallClock::time_point ended, bool sound_plays) const;
    void follow(const PeriodEnd& end);
    void lock_changed();
    void watch_lock_if_wanted();
    void next_period_may_have_changed();

    template <typename Call>
    void tell(Call call);

    const IniFile& settings_;
    SessionClock& clock_;
    RunLog& log_;
    RunRecorder& recorder_;
    EndSound& sound_;
    LockWatch& lock_;
    const Translator& texts_;
    std::vector<SessionObserver*> observers_;

    Countdown countdown_;
    std::optional<RunStart> run_;
    std::optional<WallClock::time_point> ends_at_;
    Cycle cycle_;
    bool paused_by_lock_ = false;               // the lock paused the countdown, not the user
    std::optional<Preset> start_after_unlock_;  // an automatic start held back by the lock
};
