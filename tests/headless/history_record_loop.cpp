// A process beside the history test: "write" adds numbered runs until it is killed, one by one
// or three at once through the log's import (see numbered_runs.h); "read N" reads and checks
// the whole history over and over until it holds N runs. Each writes one byte to standard output
// once its history is open, so that a slow start (a sanitizer build) does not eat the time a test
// gives it. Exit codes: 0 done, 1 an inconsistent read, 2 usage, 3 the history did not open, 4 a
// write failed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "history_store.h"
#include "numbered_runs.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const LocalZone zone;
    auto store = HistoryStore::open(".", "stamp");
    if (!store.ok()) {
        std::fprintf(stderr, "%s\n", store.error().detail.c_str());
        return 3;
    }
    if (std::strcmp(argv[1], "write") == 0) {
        const auto runs = store->all_runs();
        if (!runs.ok()) return 3;
        long n = static_cast<long>(runs->size());
        (void)!::write(1, "w", 1);
        for (;;) {
            if (numbered_run_imported(n + 1)) {
                const std::vector<std::string> ring = {numbered_entry(n + 1, zone),
                                                       numbered_entry(n + 2, zone),
                                                       numbered_entry(n + 3, zone)};
                const auto report = store->import_ring(ring, {25, 5, 15});
                if (!report.ok() || report->added != 3) return 4;
                n += 3;
            } else if (!store->record(numbered_run(++n, zone)).ok()) {
                return 4;
            }
        }
    }
    if (std::strcmp(argv[1], "read") == 0 && argc == 3) {
        const std::size_t wanted = std::strtoul(argv[2], nullptr, 10);
        std::size_t seen = 0;
        (void)!::write(1, "r", 1);
        while (seen < wanted) {
            const auto runs = store->all_runs();
            if (!runs.ok()) {
                std::fprintf(stderr, "read failed: %s\n", runs.error().detail.c_str());
                return 1;
            }
            const std::string problem = numbered_runs_problem(*runs, zone);
            if (!problem.empty() || runs->size() < seen) {
                std::fprintf(stderr, "%s (%zu runs after %zu)\n", problem.c_str(), runs->size(),
                             seen);
                return 1;
            }
            seen = runs->size();
        }
        return 0;
    }
    return 2;
}
