/*
 * Runs hooks in the background, at most one process per hook at a time, with later events of the
 * same hook queued behind it; different hooks do not wait for each other. run() queues a call,
 * start_next() takes calls until one has a process, and start() spawns it and attaches its sources
 * to GLib's default main context. When the process exits, finished() records the outcome and
 * starts the next call. Nothing is locked, so calls belong on the thread that runs that main
 * context.
 */
#include "hook_runner.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "glib_ptr.h"
#include "hook_process.h"
#include "timer_settings.h"

// One run of a hook: its process, what follows it on the main loop, and its standard error.
struct HookRunner::Run {
    pid_t pid = -1;
    bool timed_out = false;
    bool sample = false;
    int error_output = -1;
    std::string error_tail;
    // These three sources get the Hook as their data and reach this Run through hook.running, so
    // they must not outlive it.
    glib::Source exit_watch;
    glib::Source timeout;
    glib::Source error_watch;

    ~Run() {
        // The watch goes before its descriptor is closed: the number could otherwise be reused for
        // another file while still being polled.
        error_watch.reset();
        if (error_output >= 0) ::close(error_output);
    }

    // What the hook wrote since the last read; false once it is all read.
    bool read_error_output() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(error_output, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // True only when the pipe is empty for now (EAGAIN); end of file and other errors give
            // false, which removes the watch.
            if (n <= 0) return n < 0 && errno == EAGAIN;
            error_tail.append(buffer, static_cast<std::size_t>(n));
            // Trimmed after each read, so a hook that writes without end costs at most
            // kErrorTailBytes plus one buffer of memory.
            if (error_tail.size() > kErrorTailBytes)
                error_tail.erase(0, error_tail.size() - kErrorTailBytes);
        }
    }
};

struct HookRunner::Hook {
    HookRunner* runner = nullptr;
    HookStatus status;
    std::deque<HookCall> waiting;
    std::unique_ptr<Run> running;
    std::set<HookRefusal> told;  // the refusals the user has heard of
};

HookRunner::HookRunner(std::string folder, const IniFile& settings)
    : folder_(std::move(folder)), settings_(settings) {}

// Defined where Hook and Run are complete types, which destroying the unique_ptrs to them
// requires.
HookRunner::~HookRunner() = default;

HookRunner::Hook& HookRunner::hook_named(const std::string& name) {
    // operator[] leaves a null pointer for a new name, filled in below. The Hook is on the heap
    // and keeps its address, which the main loop's callbacks rely on.
    auto& hook = hooks_[name];
    if (!hook) {
        hook = std::make_unique<Hook>();
        hook->runner = this;
        hook->status.name = name;
    }
    return *hook;
}

void HookRunner::run(const HookCall& call) {
    const std::string name = hook_name(call.event);
    // Without a file there is nothing to keep: most events have no hook.
    if (find_hook(folder_, name).state == HookFile::State::Missing) return;
    Hook& hook = hook_named(name);
    // The running call is not counted, as it has already left the queue. When the queue is full
    // the new event is dropped and the older ones keep their places.
    if (hook.waiting.size() >= kMostWaiting) {
        ++hook.status.dropped;
        return;
    }
    hook.waiting.push_back(call);
    hook.status.waiting = hook.waiting.size();
    if (!hook.running) start_next(hook);
    changed();
}

void HookRunner::start_next(Hook& hook) {
    // A call that finds its file gone or refused, or whose process cannot be started, is used up
    // and the next is tried; the loop stops at the first that runs.
    while (!hook.waiting.empty() && !hook.running) {
        const HookCall call = std::move(hook.waiting.front());
        hook.waiting.pop_front();
        hook.status.waiting = hook.waiting.size();
        start(hook, call);
    }
}

bool HookRunner::start(Hook& hook, const HookCall& call) {
    // Checked again although run() has looked: the file or its permissions may have changed while
    // the call waited.
    const HookFile file = find_hook(folder_, hook.status.name);
    if (file.state == HookFile::State::Missing) return false;
    if (file.state == HookFile::State::Refused) {
        refuse(hook, file.refusal);
        return false;
    }
    const StartedHook started =
        start_hook(file.path, folder_, hook_variables(call, folder_), hook_json(call, folder_));
    hook.status.sample = call.sample;
    hook.status.error_tail.clear();
    if (started.pid < 0) {
        hook.status.outcome = HookStatus::Outcome::NotStarted;
        hook.status.code = started.error;
        return false;
    }
    auto run = std::make_unique<Run>();
    run->pid = started.pid;
    run->sample = call.sample;
    run->error_output = started.error_output;
    Hook* const at = &hook;

    // GLib collects the exit status of this pid itself, so no other code may wait for it.
    run->exit_watch.reset(g_child_watch_source_new(started.pid));
    g_source_set_callback(run->exit_watch.get(),
                          G_SOURCE_FUNC(+[](GPid, gint wait_status, gpointer data) {
                              auto* hook = static_cast<Hook*>(data);
                              hook->runner->finished(*hook, wait_status);
                          }),
                          at, nullptr);
    g_source_attach(run->exit_watch.get(), nullptr);

    // The limit is read from the settings at each start, so it is fixed for a run once that run
    // has begun.
    const auto timeout =
        std::chrono::duration_cast<std::chrono::milliseconds>(hook_timeout(settings_));
    run->timeout.reset(g_timeout_source_new(static_cast<guint>(timeout.count())));
    g_source_set_callback(
        run->timeout.get(),
        [](gpointer data) {
            Run& run = *static_cast<Hook*>(data)->running;
            run.timed_out = true;
            // The whole group: what the hook started goes with it.
            ::kill(-run.pid, SIGKILL);
            return G_SOURCE_REMOVE;
        },
        at, nullptr);
    g_source_attach(run->timeout.get(), nullptr);

    run->error_watch.reset(g_unix_fd_source_new(
        started.error_output, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR)));
    g_source_set_callback(run->error_watch.get(),
                          G_SOURCE_FUNC(+[](gint, GIOCondition, gpointer data) -> gboolean {
                              Run& run = *static_cast<Hook*>(data)->running;
                              return run.read_error_output() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
                          }),
                          at, nullptr);
    g_source_attach(run->error_watch.get(), nullptr);

    // The timeout and error callbacks dereference hook.running. Attaching them earlier does no
    // harm, as they are called from the main loop and not before this function has returned to it.
    hook.running = std::move(run);
    hook.status.outcome = HookStatus::Outcome::Running;
    return true;
}

void HookRunner::refuse(Hook& hook, HookRefusal why) {
    hook.status.outcome = HookStatus::Outcome::Refused;
    hook.status.refusal = why;
    hook.status.error_tail.clear();
    // insert().second is true only the first time this reason comes up for this hook, so a hook
    // refused at every event is reported once.
    if (hook.told.insert(why).second && refused_) refused_(hook.status.name, why);
}

void HookRunner::finished(Hook& hook, int wait_status) {
    Run& run = *hook.running;
    // What it wrote last; whatever it left running may write on, unread.
    run.read_error_output();
    HookStatus& status = hook.status;
    status.error_tail = run.error_tail;
    // Tested first, since a hook killed by the timeout would otherwise look like one killed by
    // some other signal.
    if (run.timed_out) {
        status.outcome = HookStatus::Outcome::TimedOut;
        status.code = SIGKILL;
    } else if (WIFSIGNALED(wait_status)) {
        status.outcome = HookStatus::Outcome::Killed;
        status.code = WTERMSIG(wait_status);
    } else {
        status.outcome = HookStatus::Outcome::Exited;
        status.code = WEXITSTATUS(wait_status);
    }
    // run refers into this object and is dead from here on. It must go before start_next, which
    // starts nothing while hook.running is set.
    hook.running.reset();
    start_next(hook);
    changed();
}

// The files present now decide the list: a hook that has not been called yet appears with a
// default status, and one whose file was removed is left out.
std::vector<HookStatus> HookRunner::statuses() const {
    std::vector<HookStatus> listed;
    for (const std::string& name : hooks_present(folder_)) {
        const auto found = hooks_.find(name);
        HookStatus status;
        status.name = name;
        listed.push_back(found != hooks_.end() ? found->second->status : status);
    }
    return listed;
}

void HookRunner::add_watcher(Watcher* watcher) { watchers_.push_back(watcher); }

void HookRunner::remove_watcher(Watcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void HookRunner::on_refused(std::function<void(const std::string&, HookRefusal)> told) {
    refused_ = std::move(told);
}

void HookRunner::changed() {
    // A watcher may go (the settings window closing) while the others are told.
    const std::vector<Watcher*> told = watchers_;
    // Each pointer is looked up again before use, so one removed by an earlier call is skipped; a
    // watcher added meanwhile is told from the next change on.
    for (Watcher* watcher : told) {
        if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end())
            watcher->hooks_changed();
    }
}
