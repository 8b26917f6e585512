// What the statistics window asks of a history of ten years (eleven runs a day, about 40,000
// rows, most work with one of a dozen tasks), and the exports: DIR is a fresh folder.
//   history_statistics_bench DIR — prints the time of each in ms (medians of repeated calls).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "history_csv.h"
#include "history_store.h"
#include "scoped_env.h"
#include "sqlite_api.h"
#include "ten_years.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median_ms(int rounds, const std::function<bool()>& once) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!once()) std::exit(1);
        ms.push_back(ms_since(start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    const ScopedEnv tz("TZ", "JST-9");
    const Date today = Date::from_ymd(2026, 12, 15);
    const PresetMinutes presets = {25, 5, 15};
    const std::vector<std::string> log = ten_years_of_log(today);
    {
        auto store = HistoryStore::open(dir, "bench");
        if (!store.ok()) return 1;
        const auto start = std::chrono::steady_clock::now();
        const auto report = store->import_ring(log, presets);
        if (!report.ok() || report->added != static_cast<int>(log.size())) return 1;
        std::printf("rows=%zu import_all_ms=%.1f\n", log.size(), ms_since(start));
    }
    {
        // A dozen tasks among the work runs, a fifth of them none, in one statement.
        const SqliteApi api;
        SqliteDb db(api, dir + "/history.db");
        db.exec(
            "UPDATE runs SET task = CASE WHEN id % 5 = 0 THEN NULL ELSE 'task ' || (id / 7 % 12)"
            " END WHERE preset = 1");
    }

    // As a statistics window in a fresh process: open (load SQLite, check the file), then each
    // query the window needs for its first paint.
    auto start = std::chrono::steady_clock::now();
    auto store = HistoryStore::open(dir, "bench");
    if (!store.ok()) return 1;
    const double open_ms = ms_since(start);
    start = std::chrono::steady_clock::now();
    const bool first = store->summary(today).ok() && store->daily(today, 30).ok() &&
                       store->monthly(today, 12).ok() && store->runs_on(today).ok();
    if (!first) return 1;
    std::printf("open_ms=%.2f window_queries_first_ms=%.2f\n", open_ms, ms_since(start));

    const int rounds = 21;
    std::printf(
        "summary_ms=%.2f daily7_ms=%.2f daily30_ms=%.2f monthly12_ms=%.2f runs_on_ms=%.2f\n",
        median_ms(rounds, [&] { return store->summary(today).ok(); }),
        median_ms(rounds, [&] { return store->daily(today, 7).ok(); }),
        median_ms(rounds, [&] { return store->daily(today, 30).ok(); }),
        median_ms(rounds, [&] { return store->monthly(today, 12).ok(); }),
        median_ms(rounds, [&] { return store->runs_on(today).ok(); }));
    // What every start does: the 200 newest entries of the log, all held already.
    const std::vector<std::string> ring(log.end() - 200, log.end());
    std::printf("import_ring_held_ms=%.2f\n",
                median_ms(rounds, [&] { return store->import_ring(ring, presets).ok(); }));
    std::printf("export_runs_ms=%.1f export_days_ms=%.1f export_tasks_ms=%.1f\n",
                median_ms(5, [&] { return !runs_csv(*store->all_runs()).empty(); }),
                median_ms(5, [&] { return !days_csv(*store->all_days(today)).empty(); }),
                median_ms(5, [&] { return !tasks_csv(*store->all_tasks()).empty(); }));
    // The tasks the menus offer, and the statistics window's table beside the chart.
    std::printf(
        "recent_tasks_ms=%.2f tasks7_ms=%.2f tasks12_months_ms=%.2f\n",
        median_ms(rounds, [&] { return store->recent_tasks(6).ok(); }),
        median_ms(rounds, [&] { return store->tasks_between(today.plus_days(-6), today).ok(); }),
        median_ms(rounds, [&] {
            return store->tasks_between(today.month_start().plus_months(-11), today).ok();
        }));
    // The year at a glance: 53 weeks of days and the hours of the week, from one query.
    std::printf("year_between_ms=%.2f\n", median_ms(rounds, [&] {
                    return store->year_between(today.week_start().plus_days(-7 * 52), today).ok();
                }));
    return 0;
}
