// The day's copy of a history of ten years (about 40,000 runs), as the running timer makes it:
// in one go, and a step at a time as the timer's main loop does (each step is as long as the
// windows wait); and a damaged history put back from it at the next opening. DIR is a fresh
// folder.
//   history_backup_bench DIR — prints each time in ms, the file's pages and the steps.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "history_store.h"
#include "scoped_env.h"
#include "ten_years.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Copies the day's copy step by step; false when it failed. Each step's time in steps.
bool copy_in_steps(HistoryStore& store, Date day, int pages, std::vector<double>& steps) {
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        const auto step = store.back_up(day, pages);
        steps.push_back(ms_since(start));
        if (!step.ok()) return false;
        if (*step != BackupStep::Copying) return *step == BackupStep::Made;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    const ScopedEnv tz("TZ", "JST-9");
    const Date today = Date::from_ymd(2026, 12, 15);
    const std::vector<std::string> log = ten_years_of_log(today);
    {
        auto store = HistoryStore::open(dir, "bench");
        if (!store.ok()) return 1;
        const auto imported = store->import_ring(log, {25, 5, 15});
        if (!imported.ok() || imported->added != static_cast<int>(log.size())) return 1;
        // The first copy of a day, in one go; then a copy for each following day a step at a time.
        const auto start = std::chrono::steady_clock::now();
        const auto whole = store->back_up(today, -1);
        if (!whole.ok() || *whole != BackupStep::Made) return 1;
        const double whole_ms = ms_since(start);
        // The copy's size: the history's own still lies partly in its -wal.
        struct stat st {};
        ::stat(backup_path(dir + "/history.db", today).c_str(), &st);
        std::printf("backup_rows=%zu backup_pages=%lld backup_whole_ms=%.1f\n", log.size(),
                    static_cast<long long>(st.st_size / 4096), whole_ms);
        std::vector<double> steps;
        int copies = 0;
        for (int day = 1; day <= 5; ++day, ++copies) {
            if (!copy_in_steps(*store, today.plus_days(day), kBackupPagesPerStep, steps)) return 1;
        }
        const double total = [&] {
            double sum = 0;
            for (const double ms : steps) sum += ms;
            return sum;
        }();
        std::sort(steps.begin(), steps.end());
        std::printf(
            "backup_steps=%zu backup_stepped_ms=%.1f backup_step_median_ms=%.2f "
            "backup_step_max_ms=%.2f\n",
            steps.size() / static_cast<std::size_t>(copies), total / copies,
            steps[steps.size() / 2], steps.back());
    }

    // Damaged at the next start: set aside, and the newest copy put in its place.
    FILE* file = std::fopen((dir + "/history.db").c_str(), "r+");
    std::fseek(file, 8192, SEEK_SET);
    const std::string garbage(8192, '\x5a');
    std::fwrite(garbage.data(), 1, garbage.size(), file);
    std::fclose(file);
    const auto start = std::chrono::steady_clock::now();
    auto restored = HistoryStore::open(dir, "bench");
    if (!restored.ok() || !restored->take_restored()) return 1;
    std::printf("restore_open_ms=%.1f\n", ms_since(start));
    return 0;
}
