// The runs cut short in the history: kept apart from the finished runs, in a table of their own
// that no query of finished runs reads, and added to the day totals beside them.
#include "history_connection.h"
#include "history_rows.h"
#include "history_store.h"

Result<std::int64_t> HistoryStore::record_cut_short(const FinishedRun& run) {
    if (run.cut_short == CutShort::None || !run.preset || !storable(run))
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a run"};
    return impl_->guarded([&]() -> Result<std::int64_t> {
        SqliteStatement insert(*impl_->db, kInsertCutShort);
        insert.bind(1, run.start.utc).bind(2, run.start.offset);
        insert.bind(3, run.end.utc).bind(4, run.end.offset);
        insert.bind(5, run.minutes);
        bind_preset(insert, 6, run.preset);
        insert.bind(7, static_cast<std::int64_t>(run.started_by));
        bind_task(insert, 8, run.task);
        insert.bind(9, static_cast<std::int64_t>(run.cut_short));
        insert.run();
        return impl_->api.last_insert_rowid(impl_->db->handle());
    });
}

Result<std::vector<FinishedRun>> HistoryStore::cut_short_from(Date first, Date after) {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> {
        SqliteStatement s(*impl_->db, (std::string(kSelectCutShort) +
                                       "WHERE start_utc + start_offset >= ?1 AND start_utc +"
                                       " start_offset < ?2 ORDER BY start_utc, id")
                                          .c_str());
        s.bind(1, first.local_midnight()).bind(2, after.local_midnight());
        return read_cut_short_runs(s);
    });
}

HistoryStatus HistoryStore::each_cut_short(const std::function<bool(const FinishedRun&)>& each) {
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteStatement s(*impl_->db,
                          (std::string(kSelectCutShort) + "ORDER BY start_utc, id").c_str());
        // Few beside the finished runs: read at once, handed on one at a time.
        for (const FinishedRun& run : read_cut_short_runs(s)) {
            if (!each(run)) break;
        }
        return {};
    });
}

std::vector<FinishedRun> HistoryConnection::cut_short_touching(Date first, Date last) {
    // As runs_touching, through the same kind of index.
    SqliteStatement s(*db, (std::string(kSelectCutShort) +
                            "WHERE max(start_utc, end_utc) >= ?1 AND start_utc <= ?2")
                               .c_str());
    s.bind(1, first.local_midnight() - kOffsetSlack);
    s.bind(2, last.plus_days(1).local_midnight() + kOffsetSlack);
    return read_cut_short_runs(s);
}

std::vector<DayTotals> HistoryConnection::days_between(Date first, Date last) {
    std::vector<FinishedRun> runs = runs_touching(first, last);
    const std::vector<FinishedRun> cut_short = cut_short_touching(first, last);
    runs.insert(runs.end(), cut_short.begin(), cut_short.end());
    return totals_by_day(runs, first, last, zone);
}
