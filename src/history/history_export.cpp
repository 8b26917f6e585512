#include "history_export.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "goal_settings.h"
#include "history_csv.h"
#include "history_store.h"
#include "ini_file.h"
#include "local_zone.h"
#include "ring_entry.h"

namespace {

using EachRun = std::function<bool(const FinishedRun&)>;

// Every run the folder's timer has recorded, handed to each as it is read (false ends it): the
// history's, and the log's that the history has not taken over yet (it does so only when the
// timer first needs it); with cut_short, then the runs cut short, which only the history keeps,
// through the same connection.
HistoryStatus each_recorded_run(const std::string& folder, const LocalZone& zone,
                                const EachRun& each, bool cut_short = false) {
    IniFile settings;
    settings.load(folder + "/" + kConfigFileName);
    const ReadLog log = read_log(settings.log_entries(), preset_minutes_of(settings), zone);
    auto store = HistoryStore::open_for_reading(folder);
    if (store) {
        bool going = true;
        const HistoryStatus read = store->each_run_with(
            log.runs, [&](const FinishedRun& run) { return going = each(run); });
        if (!read.ok() || !going || !cut_short) return read;
        return store->each_cut_short(each);
    }
    if (store.error().kind != HistoryError::Kind::Missing || log.runs.empty()) return store.error();
    std::vector<FinishedRun> runs;
    for (const auto& [times, same] : log.runs) runs.insert(runs.end(), same.begin(), same.end());
    sort_by_start(runs);
    for (const FinishedRun& run : runs) {
        if (!each(run)) break;
    }
    return {};
}

// The rows of a CSV text one at a time: each as the text of a table of that row alone gives it
// after the header a table of none gives, so that what a row holds is said in one place
// (history_csv.h).
template <typename Row>
class RowWriter {
public:
    using Table = std::function<std::string(const std::vector<Row>&)>;
    RowWriter(std::ostream& out, Table table)
        : out_(out), table_(std::move(table)), header_(table_({})) {
        out_ << header_;
    }
    bool write(const Row& row) {
        const std::string text = table_({row});
        out_.write(text.data() + header_.size(),
                   static_cast<std::streamsize>(text.size() - header_.size()));
        return static_cast<bool>(out_);
    }

private:
    std::ostream& out_;
    Table table_;
    const std::string header_;
};

// Runs taken a few thousand at a time into the days' totals, since the days are counted over a
// whole list of runs (totals_by_day).
constexpr std::size_t kRunsAtATime = 4096;

HistoryStatus write_days(const std::string& folder, const LocalZone& zone, Date today,
                         std::ostream& out) {
    const GoalSettings goal = goal_settings_on_disk(folder + "/" + kConfigFileName);
    // The days to count are known once every run has been seen: the history is read twice.
    std::optional<std::pair<std::int64_t, std::int64_t>> reach;
    HistoryStatus read = each_recorded_run(
        folder, zone,
        [&](const FinishedRun& run) {
            const std::int64_t start = run.start.local();
            const std::int64_t end = std::max(start, run.end.local());
            reach = reach ? std::pair(std::min(reach->first, start), std::max(reach->second, end))
                          : std::pair(start, end);
            return true;
        },
        true);
    if (!read.ok()) return read;
    RowWriter<DayTotals> rows(
        out, [&goal](const std::vector<DayTotals>& days) { return days_csv(days, goal); });
    if (!reach) return {};
    const auto [first, last] = every_day_span(reach->first, reach->second, today);
    std::vector<DayTotals> days = totals_by_day({}, first, last, zone);
    std::vector<FinishedRun> some;
    const auto count = [&] {
        add_to_days(days, some, zone);
        some.clear();
    };
    read = each_recorded_run(
        folder, zone,
        [&](const FinishedRun& run) {
            some.push_back(run);
            if (some.size() == kRunsAtATime) count();
            return true;
        },
        true);
    if (!read.ok()) return read;
    count();
    for (const DayTotals& day : days) {
        if (!rows.write(day)) break;
    }
    return {};
}

}  // namespace

HistoryStatus write_history_export(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now, std::ostream& out) {
    const LocalZone zone;
    switch (kind) {
        case ExportKind::Runs: {
            // The header once the history is known to be there.
            std::optional<RowWriter<FinishedRun>> rows;
            const HistoryStatus read = each_recorded_run(folder, zone, [&](const FinishedRun& run) {
                if (!rows) rows.emplace(out, runs_csv);
                return rows->write(run);
            });
            if (read.ok() && !rows) rows.emplace(out, runs_csv);
            return read;
        }
        case ExportKind::Days:
            break;
        case ExportKind::Tasks: {
            EveryTask every;
            const HistoryStatus read = each_recorded_run(folder, zone, [&](const FinishedRun& run) {
                every.add(run);
                return true;
            });
            if (!read.ok()) return read;
            RowWriter<TaskTotals> rows(out, tasks_csv);
            for (const TaskTotals& task : every.totals()) {
                if (!rows.write(task)) break;
            }
            return {};
        }
    }
    return write_days(folder, zone, zone.today(now), out);
}

Result<std::string> export_history(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now) {
    std::ostringstream out;
    const HistoryStatus written = write_history_export(folder, kind, now, out);
    if (!written.ok()) return written.error();
    return out.str();
}
