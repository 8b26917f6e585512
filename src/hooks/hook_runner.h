// Runs the user's hooks: each event's file in hooks/ (hook_file.h), one run at a time per hook in
// the order of the events, every hook apart from the others, none ever holding the main loop. A
// run is followed on the main loop (GLib's child watch, its standard error read as it comes), and
// a run that outlasts the timeout is killed with its process group. What each hook's last run did
// is kept for the settings window to list.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hook_event.h"
#include "hook_file.h"
#include "ini_file.h"

struct HookStatus {
    enum class Outcome {
        NotRun,      // not since the timer started
        Running,     // a run has started and not ended
        Exited,      // it ended by itself: code is its exit status
        Killed,      // a signal ended it: code is the signal
        TimedOut,    // it ran past the timeout and was killed with its group
        Refused,     // it was not run: refusal says why
        NotStarted,  // the system would not start it: code is the errno (ENOEXEC: no #! line)
    };
    std::string name;  // the event's
    Outcome outcome = Outcome::NotRun;
    int code = 0;
    HookRefusal refusal = HookRefusal::NotAFile;
    // The end of its standard error (at most kErrorTailBytes, as written: it may not be UTF-8).
    std::string error_tail;
    bool sample = false;      // the outcome is of the settings window's trial run
    std::size_t waiting = 0;  // events queued behind the run
    std::size_t dropped = 0;  // events dropped while kMostWaiting were queued
};

class HookRunner {
public:
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // A run began or ended, an event was queued, a hook was refused.
        virtual void hooks_changed() = 0;
    };

    static constexpr std::size_t kErrorTailBytes = 2048;
    // Events queued for one hook beyond these are dropped (and counted): a hook far slower than
    // the events must not grow the timer without end.
    static constexpr std::size_t kMostWaiting = 1000;

    // folder: the absolute folder of config.ini, where the hooks run. settings must outlive the
    // runner: the timeout ([hooks] timeout_seconds) is read as each run starts.
    HookRunner(std::string folder, const IniFile& settings);
    // Runs still going are left to end by themselves: a hook that records the last period must
    // not be cut short by the timer's quitting.
    ~HookRunner();
    HookRunner(const HookRunner&) = delete;
    HookRunner& operator=(const HookRunner&) = delete;

    // Queues the call for its event's hook, if there is one now; it starts once the hook's run
    // before has ended.
    void run(const HookCall& call);

    // The hooks there now, in the order of the events, each with what its last run did.
    std::vector<HookStatus> statuses() const;
    const std::string& folder() const { return folder_; }

    void add_watcher(Watcher* watcher);
    void remove_watcher(Watcher* watcher);
    // Told once for each hook and reason, as a hook is refused (the windows say why).
    void on_refused(std::function<void(const std::string& name, HookRefusal why)> told);

private:
    struct Hook;
    struct Run;

    Hook& hook_named(const std::string& name);
    void start_next(Hook& hook);
    bool start(Hook& hook, const HookCall& call);
    void refuse(Hook& hook, HookRefusal why);
    void finished(Hook& hook, int wait_status);
    void changed();

    const std::string folder_;
    const IniFile& settings_;
    std::map<std::string, std::unique_ptr<Hook>> hooks_;
    std::vector<Watcher*> watchers_;
    std::function<void(const std::string&, HookRefusal)> refused_;
};
