// What the panel item costs once a panel host is there, measured in one process against the
// stand-in panel: publishing it (loading the library, building the item and its menu), memory,
// and each update of the remaining time, in main-thread CPU and in messages the panel receives.
//   panel_update UPDATES
#include <gtk/gtk.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "panel_indicator.h"
#include "panel_watcher.h"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

long rss_kb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Runs the main loop until nothing is left to do: an update's messages have then been sent.
void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

bool run_until(bool (*done)(void*), void* data, std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done(data)) {
        if (Clock::now() > end) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
    }
    return true;
}

std::string remaining(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int updates = argc > 1 ? std::atoi(argv[1]) : 1000;
    gtk_init(&argc, &argv);
    const PanelWatcher watcher;
    if (!watcher.owns_name()) return 1;
    drain();
    const long rss_before = rss_kb();

    const auto start = Clock::now();
    const double cpu_start = thread_cpu_us();
    PanelIndicator indicator(SOURCE_DIR "/packaging/icons/32x32/wbtimer.png", PanelActions{});
    indicator.set_preset_labels({"25分", "5分", "15分"});
    indicator.show_status(false, "00:00");
    if (!run_until([](void* i) { return static_cast<PanelIndicator*>(i)->is_published(); },
                   &indicator, std::chrono::seconds(20))) {
        return 1;
    }
    const double publish_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double publish_cpu_ms = (thread_cpu_us() - cpu_start) / 1000;
    const auto item = watcher.wait_for_item(std::chrono::seconds(20));
    if (!item) return 1;
    const double registered_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The panel reads the item and its menu once, as a real one does.
    item->menu();
    item->sync();
    const long rss_after = rss_kb();

    const auto measure = [&](bool counting, auto remaining_at) {
        item->sync();
        const std::size_t before = watcher.signals().size();
        const double cpu = thread_cpu_us();
        const auto wall = Clock::now();
        for (int i = 0; i < updates; ++i) {
            indicator.show_status(counting, remaining_at(i));
            drain();
        }
        const double cpu_us = (thread_cpu_us() - cpu) / updates;
        const double wall_us =
            std::chrono::duration<double, std::micro>(Clock::now() - wall).count() / updates;
        item->sync();
        const double messages = static_cast<double>(watcher.signals().size() - before) / updates;
        return std::make_tuple(cpu_us, wall_us, messages);
    };
    const auto [tick_cpu, tick_wall, tick_messages] =
        measure(true, [](int i) { return remaining(5999 - i % 6000); });
    indicator.show_status(false, "00:00");
    const auto [idle_cpu, idle_wall, idle_messages] =
        measure(false, [](int) { return std::string("00:00"); });

    std::printf(
        "publish_ms=%.1f publish_cpu_ms=%.1f registered_ms=%.1f item_rss_kb=%ld "
        "update_cpu_us=%.1f update_wall_us=%.1f update_messages=%.2f "
        "unchanged_cpu_us=%.2f unchanged_messages=%.2f\n",
        publish_ms, publish_cpu_ms, registered_ms, rss_after - rss_before, tick_cpu, tick_wall,
        tick_messages, idle_cpu, idle_messages);
    (void)idle_wall;
    return 0;
}
