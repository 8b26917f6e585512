// One finished run added to the history with its durable commit, as the timer does at the end of
// a countdown, beside what other journal settings would cost and the disk's own sync:
//   history_append_bench DIR COUNT — prints medians, 90th percentiles and maxima in ms.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "history_store.h"
#include "sqlite_api.h"

namespace {

struct Times {
    double median, p90, max;
};

Times measure(int count, const std::function<bool(int)>& once) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!once(i)) std::exit(1);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

void print(const char* name, const Times& t) {
    std::printf("%s_median_ms=%.3f %s_p90_ms=%.3f %s_max_ms=%.3f\n", name, t.median, name, t.p90,
                name, t.max);
}

FinishedRun run_number(int i, const LocalZone& zone) {
    FinishedRun run;
    run.start = zone.at(1796000000 + std::int64_t{i} * 3600);
    run.end = zone.at(run.start.utc + 25 * 60);
    run.minutes = 25;
    run.preset = Preset::Work;
    run.started_by = StartedBy::Button;
    return run;
}

// The same insert on a history made anew in folder, with other journal settings.
Times with_settings(const std::string& folder, const char* settings, int count,
                    const LocalZone& zone) {
    if (!HistoryStore::open(folder, "bench").ok()) std::exit(1);
    const SqliteApi api;
    SqliteDb db(api, folder + "/history.db");
    db.exec(settings);
    SqliteStatement insert(db,
                           "INSERT INTO runs (start_utc, start_offset, end_utc, end_offset,"
                           " minutes, preset, started_by) VALUES (?1, ?2, ?3, ?4, 25, 1, 1)");
    return measure(count, [&](int i) {
        const FinishedRun run = run_number(i, zone);
        insert.bind(1, run.start.utc).bind(2, run.start.offset);
        insert.bind(3, run.end.utc).bind(4, run.end.offset);
        insert.run();
        insert.reset();
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string dir = argv[1];
    const int count = std::atoi(argv[2]);
    const LocalZone zone;

    const std::string chosen = dir + "/chosen";
    if (::mkdir(chosen.c_str(), 0755) != 0) return 1;
    auto store = HistoryStore::open(chosen, "bench");
    if (!store.ok()) return 1;
    print("history_append",
          measure(count, [&](int i) { return store->record(run_number(i, zone)).ok(); }));

    const std::pair<const char*, const char*> others[] = {
        {"wal_normal", "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"},
        {"delete_full", "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL"},
    };
    for (const auto& [name, settings] : others) {
        const std::string folder = dir + "/" + name;
        if (::mkdir(folder.c_str(), 0755) != 0) return 1;
        print(name, with_settings(folder, settings, count, zone));
    }

    // The floor: one 4 kB write and its sync, what a durable commit cannot go below.
    const std::string raw = dir + "/sync";
    const int fd = ::open(raw.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const std::string page(4096, 'x');
    print("fdatasync", measure(count, [&](int) {
              return ::pwrite(fd, page.data(), page.size(), 0) == 4096 && ::fdatasync(fd) == 0;
          }));
    ::close(fd);
    return 0;
}
