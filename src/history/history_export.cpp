#include "history_export.h"

#include "history_csv.h"
#include "history_store.h"
#include "ini_file.h"
#include "local_zone.h"
#include "ring_entry.h"

namespace {

// Every run the folder's timer has recorded: the history's, and the log's that the history has
// not taken over yet (it does so only when the timer first needs it).
Result<std::vector<FinishedRun>> recorded_runs(const std::string& folder, const LocalZone& zone) {
    IniFile settings;
    settings.load(folder + "/" + kConfigFileName);
    const ReadLog log = read_log(settings.log_entries(), preset_minutes_of(settings), zone);
    auto store = HistoryStore::open_for_reading(folder);
    if (store) return store->all_runs_with(log.runs);
    if (store.error().kind != HistoryError::Kind::Missing || log.runs.empty()) return store.error();
    std::vector<FinishedRun> runs;
    for (const auto& [times, same] : log.runs) runs.insert(runs.end(), same.begin(), same.end());
    sort_by_start(runs);
    return runs;
}

}  // namespace

Result<std::string> export_history(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now) {
    const LocalZone zone;
    const auto runs = recorded_runs(folder, zone);
    if (!runs) return runs.error();
    switch (kind) {
        case ExportKind::Runs:
            return runs_csv(*runs);
        case ExportKind::Days:
            break;
        case ExportKind::Tasks:
            return tasks_csv(every_task(*runs));
    }
    return days_csv(every_day(*runs, zone.today(now), zone));
}
