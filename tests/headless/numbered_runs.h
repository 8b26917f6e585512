// Runs numbered 1, 2, 3, ... that a killed or concurrent writer adds and a checker verifies:
// run n starts n hours after a fixed moment and lasts 25 minutes. Runs 7-9, 14-16, 21-23, ...
// come three at once through the log's import, the others one by one. The history is consistent
// when it holds runs 1..N, each once and whole, and no import only in part.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "finished_run.h"
#include "local_zone.h"

inline constexpr std::int64_t kFirstRunUtc = 1796000000;  // 2026-11-30

// Whether run n comes in through an import (of n, n + 1, n + 2 when n % 7 == 0).
inline bool numbered_run_imported(long n) { return n >= 7 && n % 7 <= 2; }

inline FinishedRun numbered_run(long n, const LocalZone& zone) {
    FinishedRun run;
    run.start = zone.at(kFirstRunUtc + n * 3600);
    run.end = zone.at(run.start.utc + 25 * 60);
    run.minutes = 25;
    run.preset = Preset::Work;
    run.started_by = numbered_run_imported(n) ? StartedBy::Unknown : StartedBy::Button;
    return run;
}

// The log's entry for run n.
inline std::string numbered_entry(long n, const LocalZone& zone) {
    const FinishedRun run = numbered_run(n, zone);
    const auto text = [](const Instant& i) {
        const Date d = i.date();
        const std::int64_t s = i.local() - d.local_midnight();
        char out[32];
        std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(),
                      d.day(), static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                      static_cast<int>(s % 60));
        return std::string(out);
    };
    return "25分," + text(run.start) + "," + text(run.end);
}

// Empty when runs (oldest first) are exactly runs 1..N, whole; else what is wrong.
inline std::string numbered_runs_problem(const std::vector<FinishedRun>& runs,
                                         const LocalZone& zone) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        FinishedRun expected = numbered_run(static_cast<long>(i) + 1, zone);
        expected.id = runs[i].id;
        if (!(runs[i] == expected)) return "run " + std::to_string(i + 1) + " is not whole";
    }
    const long n = static_cast<long>(runs.size());
    if (numbered_run_imported(n) && numbered_run_imported(n + 1))
        return "an import of three runs stopped after " + std::to_string(n % 7 + 1);
    return "";
}
