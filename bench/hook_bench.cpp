// What the hooks cost the main loop: the time a run takes to start on it (the spawn), the
// longest wait of a timer on the loop while a hundred runs of each of ten hooks go on, and the
// time from an event to its hook's first line. Prints a small table; asserts nothing.
// Usage: bench_hooks [RUNS]
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hook_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void write_hook(const std::string& folder, const std::string& name, const std::string& script) {
    const std::string path = folder + "/hooks/" + name;
    std::ofstream(path) << script;
    ::chmod(path.c_str(), 0755);
}

void run_loop_until(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

bool all_ended(const HookRunner& runner) {
    for (const HookStatus& status : runner.statuses()) {
        if (status.outcome == HookStatus::Outcome::Running || status.waiting > 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    char pattern[] = "/tmp/wbtimer-hook-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    std::filesystem::create_directories(folder + "/hooks");
    const IniFile settings;
    HookRunner runner(folder, settings);

    // The start of one run on the loop: a hook that ends at once, one run at a time.
    write_hook(folder, "paused", "#!/bin/sh\nexit 0\n");
    std::vector<double> starts;
    for (int i = 0; i < runs; ++i) {
        HookCall call;
        call.event = HookEvent::Paused;
        const auto before = Clock::now();
        runner.run(call);
        starts.push_back(ms(Clock::now() - before));
        run_loop_until([&] { return all_ended(runner); });
    }
    std::sort(starts.begin(), starts.end());

    // Ten hooks, each given the runs at once, while a timer ticks every 10 ms on the loop.
    const char* names[] = {"work-started", "work-ended", "break-started", "break-ended", "resumed",
                           "abandoned",    "extended",   "away",          "back",        "paused"};
    for (const char* name : names) write_hook(folder, name, "#!/bin/sh\nread -r line\n");
    struct Ticks {
        Clock::time_point last = Clock::now();
        Clock::duration longest{};
    } ticks;
    const guint ticking = g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
            auto& t = *static_cast<Ticks*>(data);
            const auto now = Clock::now();
            t.longest = std::max(t.longest, now - t.last);
            t.last = now;
            return G_SOURCE_CONTINUE;
        },
        &ticks);
    const auto burst = Clock::now();
    for (int i = 0; i < runs; ++i) {
        for (const HookEventName& named : kHookEvents) {
            HookCall call;
            call.event = named.event;
            runner.run(call);
        }
    }
    const double queued = ms(Clock::now() - burst);
    ticks.last = Clock::now();
    run_loop_until([&] { return all_ended(runner); });
    const double all_ran = ms(Clock::now() - burst);
    g_source_remove(ticking);

    // From the event to the hook's first line on disk.
    write_hook(folder, "work-started", "#!/bin/sh\n: > \"$WBTIMER_FOLDER/ran\"\n");
    std::vector<double> latencies;
    for (int i = 0; i < std::min(runs, 50); ++i) {
        std::filesystem::remove(folder + "/ran");
        HookCall call;
        call.event = HookEvent::WorkStarted;
        const auto before = Clock::now();
        runner.run(call);
        run_loop_until([&] { return std::filesystem::exists(folder + "/ran"); });
        latencies.push_back(ms(Clock::now() - before));
        run_loop_until([&] { return all_ended(runner); });
    }
    std::sort(latencies.begin(), latencies.end());
    std::filesystem::remove_all(folder);

    std::printf("| what | ms |\n|---|---|\n");
    std::printf("| a run's start on the main loop, median of %d | %.3f |\n", runs,
                starts[starts.size() / 2]);
    std::printf("| the same, slowest | %.3f |\n", starts.back());
    std::printf("| %d events for each of 10 hooks queued | %.3f |\n", runs, queued);
    std::printf("| all %d runs ended | %.1f |\n", runs * 10, all_ran);
    std::printf("| a 10 ms timer's longest wait meanwhile | %.1f |\n", ms(ticks.longest));
    std::printf("| event to the hook's first line, median | %.3f |\n",
                latencies[latencies.size() / 2]);
    return 0;
}
