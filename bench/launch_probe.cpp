// Starts a program on the X display and measures it from outside, as a user would see it.
//
//   launch_probe hold
//       stays connected to the display until ended, so that the server does not reset (and
//       forget what its clients cached on it) between launches
//   launch_probe start WORKDIR PROGRAM
//       startup_ms: exec to its window mapped; rss_kb, peak_kb, libs (shared objects mapped) and
//       cpu_ms (every live thread's CPU time since exec, the start-up's work: the idle timer
//       uses none) 2 s later
//   launch_probe run WORKDIR PROGRAM IDLE_S [KEYS TICKS]
//       idle_cpu_ms, idle_wakeups: every thread's CPU time and context switches over IDLE_S
//       seconds after the window settled. With KEYS (an xdotool key name such as ctrl+alt+1, or
//       - for a program that counts by itself), presses them, waits for the window's pixels to
//       change (the countdown started), then follows TICKS more repaints of the window: the CPU
//       and wake-ups per tick between the first and the last (every thread's, and the main
//       thread's wake-ups alone). For the timer (KEYS pressed), when each repaint reached the X
//       server against the instant it was due, from the countdown's end instant as its bus
//       tells it (EndsAt): the start's own repaint and the first tick apart, then the median,
//       95th percentile and largest error of the others, the share within 5 ms, and how the
//       error drifts (least squares, per minute).
//
// Exits non-zero, saying why on stderr, when the window never maps or the keys change nothing.
#include <X11/Xlib.h>
#include <gio/gio.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "control_interface.h"
#include "proc_usage.h"
#include "window_damage.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long status_kb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return 0;
}

size_t mapped_libraries(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(in, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
            files.insert(line.substr(slash));
        }
    }
    return files.size();
}

// Reading a window that went away must not end the probe.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The program under test, ended with the probe.
class Child {
public:
    Child(const char* workdir, const char* program) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(workdir) != 0) _exit(126);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(50ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// The first ordinary top-level window mapped after the root was watched.
Window wait_for_map(Display* d, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) return e.xmap.window;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 2);
    }
    return 0;
}

int fail(const char* why) {
    std::fprintf(stderr, "launch_probe: %s\n", why);
    return 1;
}

struct Launch {
    std::unique_ptr<Child> child;
    Window window = 0;
    double startup_ms = 0;
};

bool launch(Display* d, const char* workdir, const char* program, Launch* out) {
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const auto start = Clock::now();
    out->child = std::make_unique<Child>(workdir, program);
    out->window = wait_for_map(d, start + 20s);
    out->startup_ms = ms_between(start, Clock::now());
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
    return out->window != 0;
}

int run_start(Display* d, const char* workdir, const char* program) {
    Launch l;
    if (!launch(d, workdir, program, &l)) return fail("the window was never mapped");
    std::this_thread::sleep_for(2s);
    const pid_t pid = l.child->pid();
    double cpu_ms = 0;
    for (const auto& [tid, usage] : read_usage(pid))
        cpu_ms += static_cast<double>(usage.cpu_ns) / 1e6;
    std::printf("startup_ms=%.1f rss_kb=%ld peak_kb=%ld libs=%zu cpu_ms=%.1f\n", l.startup_ms,
                status_kb(pid, "VmRSS"), status_kb(pid, "VmHWM"), mapped_libraries(pid), cpu_ms);
    return 0;
}

// The instant the countdown of the timer running in workdir ends, as its bus says it
// (microseconds since 1970), once it says one; nothing by the deadline.
std::optional<std::int64_t> countdown_end(const char* workdir, Clock::time_point deadline) {
    char folder[PATH_MAX];
    if (realpath(workdir, folder) == nullptr) return std::nullopt;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return std::nullopt;
    const std::string name = control::bus_name_for(folder);
    std::optional<std::int64_t> end;
    while (!end && Clock::now() < deadline) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus, name.c_str(), control::kObjectPath, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", control::kInterface, "EndsAt"), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        if (reply != nullptr) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64) && g_variant_get_int64(value) > 0)
                end = g_variant_get_int64(value);
            g_variant_unref(value);
            g_variant_unref(reply);
        }
        if (!end) std::this_thread::sleep_for(20ms);
    }
    g_object_unref(bus);
    return end;
}

// Each repaint against the instant it was due: the whole second before the end it stands
// nearest (a countdown shows a new text at every whole second before its end), in ms, late
// positive. ends_us is on the wall clock; steady_to_wall_us moves a repaint's time there.
std::vector<double> errors_against_due(const std::vector<Clock::time_point>& repaints,
                                       std::int64_t ends_us, std::int64_t steady_to_wall_us) {
    std::vector<double> errors;
    for (const Clock::time_point t : repaints) {
        const std::int64_t at_us =
            std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count() +
            steady_to_wall_us;
        const double before_end_s = static_cast<double>(ends_us - at_us) / 1e6;
        const double due_before_end_s = std::round(before_end_s);
        errors.push_back((due_before_end_s - before_end_s) * 1000.0);
    }
    return errors;
}

// The start's repaint and the first tick apart; the rest: their errors' sizes, and the drift of
// the errors over the run (least squares against the tick's number, per minute).
void print_tick_timing(const std::vector<double>& errors) {
    std::printf(" screen_start_ms=%.2f screen_first_tick_ms=%.2f", errors[0], errors[1]);
    const std::vector<double> rest(errors.begin() + 2, errors.end());
    std::vector<double> sizes;
    for (double e : rest) sizes.push_back(std::fabs(e));
    std::sort(sizes.begin(), sizes.end());
    double mean_k = 0, mean_e = 0;
    for (size_t k = 0; k < rest.size(); ++k) {
        mean_k += static_cast<double>(k);
        mean_e += rest[k];
    }
    mean_k /= static_cast<double>(rest.size());
    mean_e /= static_cast<double>(rest.size());
    double sxy = 0, sxx = 0;
    for (size_t k = 0; k < rest.size(); ++k) {
        sxy += (static_cast<double>(k) - mean_k) * (rest[k] - mean_e);
        sxx += (static_cast<double>(k) - mean_k) * (static_cast<double>(k) - mean_k);
    }
    std::printf(
        " screen_ticks=%zu screen_mean_ms=%.2f screen_median_ms=%.2f screen_p95_ms=%.2f "
        "screen_max_ms=%.2f screen_within_5ms=%.3f screen_drift_ms_per_min=%.3f",
        rest.size(), mean_e, median(sizes), sizes[(sizes.size() * 95) / 100], sizes.back(),
        static_cast<double>(std::upper_bound(sizes.begin(), sizes.end(), 5.0) - sizes.begin()) /
            static_cast<double>(sizes.size()),
        sxx > 0 ? 60.0 * sxy / sxx : 0.0);
}

// The repaints of the next ticks after the one at last: their arrival times and areas.
bool follow_ticks(WindowDamage& damage, Clock::time_point last, int ticks,
                  std::vector<Clock::time_point>& times, std::vector<double>& areas) {
    while (static_cast<int>(times.size()) < ticks) {
        const auto repaint = damage.next_repaint((times.empty() ? last : times.back()) + 3s);
        if (!repaint) return false;
        // Anything else that repaints in between is not a tick.
        if (repaint->time - (times.empty() ? last : times.back()) < 500ms) continue;
        times.push_back(repaint->time);
        areas.push_back(static_cast<double>(repaint->area_px));
    }
    return true;
}

int run_costs(Display* d, const char* workdir, const char* program, double idle_s, const char* keys,
              int ticks) {
    Launch l;
    if (!launch(d, workdir, program, &l)) return fail("the window was never mapped");
    const pid_t pid = l.child->pid();
    auto damage = std::make_unique<WindowDamage>(d, l.window);
    if (!damage->ok()) return fail("the X server has no DAMAGE extension");
    std::this_thread::sleep_for(2s);  // whatever the program does after mapping

    const ProcessUsage idle_start = read_usage(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(idle_s));
    const UsageDelta idle = usage_between(pid, idle_start, read_usage(pid));
    std::printf("idle_cpu_ms=%.2f idle_wakeups=%lld", idle.cpu_ms, idle.wakeups);
    if (keys == nullptr) {
        std::printf("\n");
        return 0;
    }

    damage->discard_pending();
    const std::vector<char> before = damage->capture();
    if (before.empty()) return fail("the window cannot be read");
    const bool pressed = std::string(keys) != "-";
    const std::string press = std::string("xdotool key ") + keys;
    if (pressed && std::system(press.c_str()) != 0) return fail("xdotool failed");
    // The first repaint that changes the window: the countdown's start. Repaints that change
    // nothing (a button redrawn as it was) come before it.
    std::optional<Repaint> first;
    const auto give_up = Clock::now() + 5s;
    while (!first) {
        first = damage->next_repaint(give_up);
        if (!first) return fail("the keys changed nothing in the window");
        if (damage->capture() == before) first.reset();
    }
    // Read while the first tick is still to come, before the ticks' cost is counted: the timer
    // answers it.
    std::optional<std::int64_t> ends_us;
    if (pressed) ends_us = countdown_end(workdir, Clock::now() + 500ms);
    // The first tick on the screen, apart from the rest: what happens once comes there.
    std::vector<Clock::time_point> first_tick;
    std::vector<double> areas;
    if (!follow_ticks(*damage, first->time, 1, first_tick, areas))
        return fail("the countdown never ticked");
    const std::vector<char> started = damage->capture();
    // The cost with no one following the window's damage: a server that reports it to another
    // client wakes the drawing one once more a frame.
    damage.reset();
    const ProcessUsage run_start = read_usage(pid);
    std::this_thread::sleep_until(first_tick[0] + std::chrono::seconds(ticks) + 500ms);
    const UsageDelta run = usage_between(pid, run_start, read_usage(pid));
    damage = std::make_unique<WindowDamage>(d, l.window);
    if (damage->capture() == started) return fail("the label did not change while counting");
    std::printf(" ticks=%d tick_cpu_ms=%.3f tick_wakeups=%.2f tick_main_wakeups=%.2f", ticks,
                run.cpu_ms / ticks, static_cast<double>(run.wakeups) / ticks,
                static_cast<double>(run.main_wakeups) / ticks);
    if (ends_us) {
        // Then as many more ticks followed on the screen, against the instants they were due.
        const auto wall = std::chrono::system_clock::now();
        const auto steady = Clock::now();
        const std::int64_t steady_to_wall_us =
            std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count() -
            std::chrono::duration_cast<std::chrono::microseconds>(steady.time_since_epoch())
                .count();
        damage->discard_pending();
        std::vector<Clock::time_point> later;
        if (!follow_ticks(*damage, Clock::now(), ticks, later, areas))
            return fail("the countdown stopped repainting");
        // The start and the first tick are the first two; the ones followed go on from there.
        std::vector<double> errors =
            errors_against_due({first->time, first_tick[0]}, *ends_us, steady_to_wall_us);
        const std::vector<double> rest = errors_against_due(later, *ends_us, steady_to_wall_us);
        errors.insert(errors.end(), rest.begin(), rest.end());
        std::printf(" repaint_px=%.0f", median(areas));
        print_tick_timing(errors);
    }
    std::printf(" threads_lost=%d\n", idle.threads_lost + run.threads_lost);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return fail("no X display");
    XSetErrorHandler(ignore_x_error);
    int status = 2;
    if (mode == "hold" && argc == 2) {
        pause();  // until a signal ends it
    } else if (mode == "start" && argc == 4) {
        status = run_start(d, argv[2], argv[3]);
    } else if (mode == "run" && (argc == 5 || argc == 7)) {
        status = run_costs(d, argv[2], argv[3], std::atof(argv[4]), argc == 7 ? argv[5] : nullptr,
                           argc == 7 ? std::atoi(argv[6]) : 0);
    } else {
        std::fprintf(stderr,
                     "usage: launch_probe hold | start WORKDIR PROGRAM | "
                     "run WORKDIR PROGRAM IDLE_S [KEYS TICKS]\n");
    }
    XCloseDisplay(d);
    return status;
}
