// The break screen in the history: how many times a work run's break was postponed, set when
// the run ends again after a postpone.
#include "history_connection.h"
#include "history_store.h"

HistoryStatus HistoryStore::set_postponed(std::int64_t id, int postponed) {
    if (postponed < 0 || postponed > kMaxPostpones)
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a run"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteStatement(db, "UPDATE runs SET postponed = ?1 WHERE id = ?2")
            .bind(1, static_cast<std::int64_t>(postponed))
            .bind(2, id)
            .run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return {};
    });
}
