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
//       seconds after the window settled. With KEYS (an xdotool key name such as ctrl+alt+1),
//       presses them, waits for the window's pixels to change (the countdown started and
//       ticked), then follows TICKS more repaints of the window: the CPU and wake-ups per tick
//       between the first and the last (every thread's, and the main thread's wake-ups alone),
//       and when each repaint reached the X server: its error against a steady one-second
//       rhythm (median, 95th percentile, largest, share within 5 ms) and the drift.
//
// Exits non-zero, saying why on stderr, when the window never maps or the keys change nothing.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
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

// The on-screen ticks: their error against a steady one-second rhythm, whose phase is the median
// of theirs, and how far that rhythm drifts (least squares, per minute).
void print_tick_timing(const std::vector<Clock::time_point>& ticks) {
    std::vector<double> late;  // behind tick 0 plus k seconds
    for (size_t k = 0; k < ticks.size(); ++k) {
        late.push_back(ms_between(ticks[0], ticks[k]) - 1000.0 * static_cast<double>(k));
    }
    const double phase = median(late);
    std::vector<double> sizes;
    for (double e : late) sizes.push_back(std::fabs(e - phase));
    double mean_k = 0, mean_e = 0;
    for (size_t k = 0; k < late.size(); ++k) {
        mean_k += static_cast<double>(k);
        mean_e += late[k];
    }
    mean_k /= static_cast<double>(late.size());
    mean_e /= static_cast<double>(late.size());
    double sxy = 0, sxx = 0;
    for (size_t k = 0; k < late.size(); ++k) {
        sxy += (static_cast<double>(k) - mean_k) * (late[k] - mean_e);
        sxx += (static_cast<double>(k) - mean_k) * (static_cast<double>(k) - mean_k);
    }
    std::sort(sizes.begin(), sizes.end());
    std::printf(
        " screen_median_ms=%.2f screen_p95_ms=%.2f screen_max_ms=%.2f "
        "screen_within_5ms=%.3f screen_drift_ms_per_min=%.2f",
        median(sizes), sizes[(sizes.size() * 95) / 100], sizes.back(),
        static_cast<double>(std::upper_bound(sizes.begin(), sizes.end(), 5.0) - sizes.begin()) /
            static_cast<double>(sizes.size()),
        sxx > 0 ? 60.0 * sxy / sxx : 0.0);
}

int run_costs(Display* d, const char* workdir, const char* program, double idle_s, const char* keys,
              int ticks) {
    Launch l;
    if (!launch(d, workdir, program, &l)) return fail("the window was never mapped");
    const pid_t pid = l.child->pid();
    WindowDamage damage(d, l.window);
    if (!damage.ok()) return fail("the X server has no DAMAGE extension");
    std::this_thread::sleep_for(2s);  // whatever the program does after mapping

    const ProcessUsage idle_start = read_usage(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(idle_s));
    const UsageDelta idle = usage_between(pid, idle_start, read_usage(pid));
    std::printf("idle_cpu_ms=%.2f idle_wakeups=%lld", idle.cpu_ms, idle.wakeups);
    if (keys == nullptr) {
        std::printf("\n");
        return 0;
    }

    damage.discard_pending();
    const std::vector<char> before = damage.capture();
    if (before.empty()) return fail("the window cannot be read");
    const std::string press = std::string("xdotool key ") + keys;
    if (std::system(press.c_str()) != 0) return fail("xdotool failed");
    // The first repaint that changes the window: the countdown's first tick. Repaints that
    // change nothing (a button redrawn as it was) come before it.
    std::optional<Repaint> first;
    const auto give_up = Clock::now() + 5s;
    while (!first) {
        first = damage.next_repaint(give_up);
        if (!first) return fail("the keys changed nothing in the window");
        if (damage.capture() == before) first.reset();
    }
    const ProcessUsage run_start = read_usage(pid);
    const std::vector<char> tick0 = damage.capture();
    std::vector<Clock::time_point> times{first->time};
    std::vector<double> areas;
    int extra = 0;
    while (static_cast<int>(times.size()) <= ticks) {
        const auto repaint = damage.next_repaint(times.back() + 3s);
        if (!repaint) return fail("the countdown stopped repainting");
        // Anything else that repaints in between is not a tick.
        if (repaint->time - times.back() < 500ms) {
            ++extra;
            continue;
        }
        times.push_back(repaint->time);
        areas.push_back(static_cast<double>(repaint->area_px));
    }
    const UsageDelta run = usage_between(pid, run_start, read_usage(pid));
    if (damage.capture() == tick0) return fail("the label did not change while counting");
    std::printf(
        " ticks=%d tick_cpu_ms=%.3f tick_wakeups=%.2f tick_main_wakeups=%.2f repaint_px=%.0f "
        "extra_repaints=%d",
        ticks, run.cpu_ms / ticks, static_cast<double>(run.wakeups) / ticks,
        static_cast<double>(run.main_wakeups) / ticks, median(areas), extra);
    print_tick_timing(times);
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
