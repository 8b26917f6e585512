// A history of as many years as asked, for the benchmarks that start the program on it: eleven
// runs a day (about 4,000 a year), most work with one of a dozen tasks, a fifth of it none.
//   make_history DIR YEARS — DIR a fresh folder; writes DIR/history.db and prints rows=N
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "history_store.h"
#include "local_zone.h"
#include "scoped_env.h"
#include "sqlite_api.h"
#include "ten_years.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string dir = argv[1];
    const int years = std::atoi(argv[2]);
    if (years <= 0) return 2;
    const ScopedEnv tz("TZ", "JST-9");
    // Up to today, so that the statistics window opens on the history's last day.
    const Date today = LocalZone().today(std::chrono::system_clock::now());
    const std::vector<std::string> log = years_of_log(today, years);
    {
        auto store = HistoryStore::open(dir, "bench");
        if (!store.ok()) return 1;
        const auto report = store->import_ring(log, {25, 5, 15});
        if (!report.ok() || report->added != static_cast<int>(log.size())) return 1;
    }
    const SqliteApi api;
    SqliteDb db(api, dir + "/history.db");
    db.exec(
        "UPDATE runs SET task = CASE WHEN id % 5 = 0 THEN NULL ELSE 'task ' || (id / 7 % 12) END"
        " WHERE preset = 1");
    std::printf("rows=%zu\n", log.size());
    return 0;
}
