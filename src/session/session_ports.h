// What the session reaches outside itself besides its clock: the rolling log, the history, the
// sounds, the screen lock, and whether the user is at the desk or busy. Each is an interface the
// program fills with the real thing and the tests with a recording stand-in.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "cut_short.h"
#include "period_run.h"

// The rolling log in config.ini. Each is given a completed run (its ends_at set), whose entry is
// log_entry(run).
class RunLog {
public:
    virtual ~RunLog() = default;
    // false when the entry could not be stored (it may be kept in memory for the next write).
    virtual bool append(const PeriodRun& run) = 0;
    // Puts the run in the place of the one appended last (a run that went on after its end is
    // one run); appends it when there is none. false as for append.
    virtual bool replace_last(const PeriodRun& run) = 0;
};

// The lasting history of runs.
class RunRecorder {
public:
    enum class Result {
        Recorded,
        Failed,       // the history is there but did not take the run
        Unavailable,  // there is no history to record into (why was told when it was opened)
    };
    virtual ~RunRecorder() = default;
    // A countdown has started: a run will want recording. The history may open now, in the main
    // loop's own time, so that the tick that ends the period does not have to.
    virtual void prepare() = 0;
    // Opens the history now unless it is open: called before the run goes into the log, since a
    // history opened after that would take the run over from the log and then have it twice.
    virtual void open() = 0;
    // A completed run (its ends_at set).
    virtual Result record(const PeriodRun& run) = 0;
    // Puts run in the place of the one recorded last (a run that went on after its end is one
    // run); records it when none was.
    virtual Result replace_last(const PeriodRun& run) = 0;
    // A run stopped before its end (how), kept apart from the finished runs: its ends_at the
    // instant it stopped, its minutes those it really counted. Opens the history unless it is
    // open: no log entry comes before it.
    virtual Result record_cut_short(const PeriodRun& run, CutShort how) = 0;
};

// The timer's own sounds: the end of a period's, the warning before an end and the tick of a
// clock while work runs. Each starts and returns at once; a volume is 1..100, 100 playing a file's
// samples as they are.
class TimerSounds {
public:
    // What an end's sound came to.
    enum class Played {
        Chosen,   // the sound asked for plays
        BuiltIn,  // the user's file could not be played: the built-in sound plays in its place
        Nothing,  // nothing can play (no device, no file)
    };
    virtual ~TimerSounds() = default;
    // The user's file (empty for none), or built-in sound 1..3 when there is none or it cannot
    // be played.
    virtual Played play_end(const std::string& file, int built_in, int volume) = 0;
    // The built-in warning that an end is near.
    virtual void play_warning(int volume) = 0;
    // One tick, beside whatever else plays.
    virtual void tick(int volume) = 0;
    // Cuts whatever still plays short.
    virtual void stop() = 0;
};

// Whether the user's session is locked.
class LockWatch {
public:
    virtual ~LockWatch() = default;
    // Begins following the lock, telling changed of every change; later calls do nothing.
    virtual void watch(std::function<void()> changed) = 0;
    // As the desktop said last; false while nothing is followed or it has not answered.
    virtual bool locked() const = 0;
    // Whether anything here tells the lock: nothing until the desktop has answered.
    virtual std::optional<bool> detectable() const = 0;
};

// Whether the user is at the desk: the time since the last input (keyboard, pointer), as the
// desktop counts it for its own screen saver.
class IdleWatch {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~IdleWatch() = default;
    // Begins asking the desktop, telling changed once it is known whether anything here tells
    // the time since the last input; later calls do nothing.
    virtual void watch(std::function<void()> changed) = 0;
    // Nothing until the desktop has answered.
    virtual std::optional<bool> detectable() const = 0;
    // Calls away once, when no input has come for `after`, with the time since the last input
    // then. Counted from the last input, not from this call: it may come at once.
    virtual void when_idle(Duration after, std::function<void(Duration idle)> away) = 0;
    // Calls back once, at the next input.
    virtual void when_active(std::function<void()> back) = 0;
    // Drops what when_idle and when_active asked for.
    virtual void cancel() = 0;
};

// Whether the user is busy: the desktop's do-not-disturb is on, or the active window is full
// screen (a presentation, a video, a game).
class BusyWatch {
public:
    virtual ~BusyWatch() = default;
    // Begins following the desktop, telling changed of every change; later calls do nothing.
    virtual void watch(std::function<void()> changed) = 0;
    // As the desktop said last; false while nothing is followed or it has not answered.
    virtual bool busy() const = 0;
    // Whether anything here tells it: nothing until the desktop has answered.
    virtual std::optional<bool> detectable() const = 0;
};
