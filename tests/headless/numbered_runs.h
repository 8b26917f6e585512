// Runs numbered 1, 2, 3, ... that a killed or concurrent writer adds and a checker verifies:
// run n starts n hours after a fixed moment and lasts 25 minutes. Rows are whole when every
// field fits its number, and the history is consistent when it holds runs 1..N, each once.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "finished_run.h"
#include "local_zone.h"

inline constexpr std::int64_t kFirstRunUtc = 1796000000;  // 2026-11-30

inline FinishedRun numbered_run(long n, const LocalZone& zone) {
    FinishedRun run;
    run.start = zone.at(kFirstRunUtc + n * 3600);
    run.end = zone.at(run.start.utc + 25 * 60);
    run.minutes = 25;
    run.preset = Preset::Work;
    run.started_by = StartedBy::Button;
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
        expected.started_by = runs[i].started_by;  // recorded, or taken over from the log
        if (!(runs[i] == expected)) return "run " + std::to_string(i + 1) + " is not whole";
    }
    return "";
}
