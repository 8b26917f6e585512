#include "history_export.h"

#include "history_csv.h"
#include "history_store.h"
#include "local_zone.h"

Result<std::string> export_history(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now) {
    auto store = HistoryStore::open_for_reading(folder);
    if (!store) return store.error();
    if (kind == ExportKind::Runs) {
        const auto runs = store->all_runs();
        if (!runs) return runs.error();
        return runs_csv(*runs);
    }
    const auto days = store->all_days(LocalZone().today(now));
    if (!days) return days.error();
    return days_csv(*days);
}
