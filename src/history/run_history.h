// The running timer's history: history.db, opened when first needed and the log taken over,
// each finished run recorded, and whoever shows the history told of every change made here, so
// that nothing needs to watch the file. The timer keeps one for as long as it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finished_run.h"
#include "history_error.h"
#include "history_store.h"
#include "local_zone.h"

class HistoryObserver {
public:
    virtual ~HistoryObserver() = default;
    // After the history was opened, and after a run was recorded, removed or changed through
    // the RunHistory.
    virtual void history_changed() = 0;
};

// What opening the history found, for the user to hear of once.
struct HistoryOpening {
    bool first = false;                        // this call opened it; nothing below on later calls
    std::string path;                          // folder/history.db
    std::optional<HistoryError> error;         // no history while the timer runs
    std::optional<std::string> set_aside;      // a broken file was moved here; a new one was begun
    std::optional<HistoryError> import_error;  // open, but the log could not be taken over
    // The daily copy that took the broken file's place instead of a new history, when one was
    // good.
    std::optional<HistoryBackupFile> restored;
};

class RunHistory {
public:
    // Nothing is opened or loaded here: the timer starts as fast without a history.
    explicit RunHistory(std::string folder);
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    // The first call opens folder/history.db and takes over the log's entries (see
    // HistoryStore::import_ring); later calls do nothing and say so.
    HistoryOpening open(const std::vector<std::string>& log_entries, const PresetMinutes& presets,
                        const std::string& stamp);
    bool opened() const { return opened_; }
    // Where history.db is kept.
    const std::string& folder() const { return folder_; }

    // The history to read; nothing before open, or when it could not be opened (see error).
    HistoryStore* store() { return store_ ? &*store_ : nullptr; }
    // Why there is no history, once open has been tried.
    const std::optional<HistoryError>& error() const { return error_; }
    // The zone runs are recorded in: read once, when this object was made.
    const LocalZone& zone() const { return zone_; }

    // Records a finished run. Before open, nothing is done: open takes it over from the log.
    HistoryStatus record(const FinishedRun& run);
    // The run recorded last went on after its end: its end and minutes become run's. Records
    // run when none was recorded here. A run removed meanwhile stays removed.
    HistoryStatus replace_last(const FinishedRun& run);
    // Records a run cut short (HistoryStore::record_cut_short); the run recorded last stays the
    // one replace_last replaces. Before open, nothing is done: no log holds it.
    HistoryStatus record_cut_short(const FinishedRun& run);
    HistoryStatus remove(std::int64_t id);
    HistoryStatus set_preset(std::int64_t id, std::optional<Preset> preset);
    HistoryStatus set_task(std::int64_t id, const std::string& task);

    // An observer is told of changes until removed; it may remove itself while being told.
    void add_observer(HistoryObserver* observer);
    void remove_observer(HistoryObserver* observer);

private:
    // Why there is no store: what opening found.
    HistoryStatus unavailable() const;
    HistoryStatus changed(HistoryStatus status);

    std::string folder_;
    LocalZone zone_;
    bool opened_ = false;
    std::optional<HistoryStore> store_;
    std::optional<HistoryError> error_;
    std::optional<std::int64_t> last_recorded_;
    std::vector<HistoryObserver*> observers_;
};
