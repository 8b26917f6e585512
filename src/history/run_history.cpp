#include "run_history.h"

#include <algorithm>
#include <utility>

#include "history_file.h"

RunHistory::RunHistory(std::string folder) : folder_(std::move(folder)) {}

HistoryOpening RunHistory::open(const std::vector<std::string>& log_entries,
                                const PresetMinutes& presets, const std::string& stamp) {
    HistoryOpening opening;
    if (opened_) return opening;
    opened_ = true;
    opening.first = true;
    opening.path = folder_ + "/" + kHistoryFileName;
    auto store = HistoryStore::open(folder_, stamp);
    if (!store) {
        error_ = store.error();
        opening.error = error_;
        return opening;
    }
    store_.emplace(std::move(*store));
    opening.set_aside = store_->take_set_aside_path();
    opening.restored = store_->take_restored();
    if (const auto imported = store_->import_ring(log_entries, presets); !imported)
        opening.import_error = imported.error();
    // What it holds can be shown now: the recent tasks, say.
    changed({});
    return opening;
}

HistoryStatus RunHistory::record(const FinishedRun& run) {
    if (!opened_) return {};
    if (!store_) return unavailable();
    const auto recorded = store_->record(run);
    last_recorded_ = recorded ? std::optional<std::int64_t>(*recorded) : std::nullopt;
    return changed(recorded ? HistoryStatus() : recorded.error());
}

HistoryStatus RunHistory::record_cut_short(const FinishedRun& run) {
    if (!opened_) return {};
    if (!store_) return unavailable();
    const auto recorded = store_->record_cut_short(run);
    return changed(recorded ? HistoryStatus() : recorded.error());
}

HistoryStatus RunHistory::replace_last(const FinishedRun& run) {
    if (!last_recorded_) return record(run);
    if (!store_) return unavailable();
    HistoryStatus status = store_->set_end(*last_recorded_, run.end, run.minutes);
    // A task named while it went on is what the whole run was for.
    if (status.ok()) status = store_->set_task(*last_recorded_, run.task);
    // So is each postpone that let it go on.
    if (status.ok()) status = store_->set_postponed(*last_recorded_, run.postponed);
    if (!status.ok() && status.error().kind == HistoryError::Kind::NoSuchRun) return changed({});
    return changed(status);
}

HistoryStatus RunHistory::remove(std::int64_t id) {
    if (!store_) return unavailable();
    return changed(store_->remove(id));
}

HistoryStatus RunHistory::set_preset(std::int64_t id, std::optional<Preset> preset) {
    if (!store_) return unavailable();
    return changed(store_->set_preset(id, preset));
}

HistoryStatus RunHistory::set_task(std::int64_t id, const std::string& task) {
    if (!store_) return unavailable();
    return changed(store_->set_task(id, task));
}

void RunHistory::add_observer(HistoryObserver* observer) { observers_.push_back(observer); }

void RunHistory::remove_observer(HistoryObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

HistoryStatus RunHistory::unavailable() const {
    // Before it was opened there is nothing to have failed.
    return error_ ? HistoryStatus(*error_) : HistoryStatus();
}

HistoryStatus RunHistory::changed(HistoryStatus status) {
    // Told even of a failure: what is shown may be out of date either way. An observer may go
    // (a window closing) while others are told.
    const std::vector<HistoryObserver*> told = observers_;
    for (HistoryObserver* observer : told) {
        // Only the pointer is compared before the call, so an observer that was removed and
        // destroyed during this round is never touched.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->history_changed();
    }
    return status;
}
