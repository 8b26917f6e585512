/*
 * Answers the calls on the run history through one HistoryConnection, which holds the database,
 * the file's paths, the time zone and the day's copy under way. Values that may not be stored are
 * refused first; the database work then goes as a lambda to guarded, which deals with a damaged
 * file and may start the lambda again on the one put in its place, so results are built inside it.
 * Changes by id tell an unknown run from the number of rows they touched. Day and month totals are
 * summed in C++ from the runs days_between reads, finished and cut short alike.
 */
#include "history_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "history_connection.h"
#include "history_rows.h"

HistoryStore::HistoryStore(std::unique_ptr<HistoryConnection> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header, which only declares HistoryConnection: unique_ptr
// needs the complete type to delete it.
HistoryStore::HistoryStore(HistoryStore&&) noexcept = default;
HistoryStore& HistoryStore::operator=(HistoryStore&&) noexcept = default;
HistoryStore::~HistoryStore() = default;

Result<HistoryStore> HistoryStore::open(const std::string& folder, const std::string& stamp) {
    auto impl = std::make_unique<HistoryConnection>();
    impl->folder = folder;
    impl->stamp = stamp;
    if (const HistoryStatus connected = impl->connect(false); !connected.ok())
        return connected.error();
    return HistoryStore(std::move(impl));
}

Result<HistoryStore> HistoryStore::open_for_reading(const std::string& folder) {
    auto impl = std::make_unique<HistoryConnection>();
    impl->folder = folder;
    if (const HistoryStatus connected = impl->connect_for_reading(); !connected.ok())
        return connected.error();
    return HistoryStore(std::move(impl));
}

// The exchange leaves nullopt behind, so a path is handed out once and a second call returns
// nothing until another file is set aside.
std::optional<std::string> HistoryStore::take_set_aside_path() {
    return std::exchange(impl_->set_aside, std::nullopt);
}

std::optional<HistoryBackupFile> HistoryStore::take_restored() {
    return std::exchange(impl_->restored, std::nullopt);
}

Result<BackupStep> HistoryStore::back_up(Date today, int pages) {
    HistoryConnection& c = *impl_;
    if (c.reading_only)
        return HistoryError{HistoryError::Kind::ReadOnly, c.file.path, "opened for reading"};
    return c.guarded([&]() -> Result<BackupStep> {
        // With no copy under way, this decides whether one is due. backup_begun also covers an
        // attempt that failed: its file is gone, but the day stays used up. lstat does not follow
        // links, so even a dangling link under the copy's name counts as the day's copy.
        if (!c.backup) {
            struct stat st {};
            if (c.backup_begun == today ||
                ::lstat(backup_path(c.file.target, today).c_str(), &st) == 0)
                return BackupStep::NotDue;
            // A step of its own: the walk of a large history takes a step's time and more.
            if (c.whole_check_due) {
                // Copying is returned though no page was copied, which makes the caller call
                // again; backup_begun is still unset here, so that next call can begin the copy
                // itself.
                c.check_whole(*c.db);
                return BackupStep::Copying;
            }
            // Set before the copy is opened, so that a failure to open it also waits for the next
            // day instead of being repeated at each call.
            c.backup_begun = today;
        }
        try {
            // today is used just when the copy is begun: one carried on past midnight keeps the
            // day it started with, as does backup_begun, and the new day's copy becomes due after
            // it.
            if (!c.backup) c.backup = std::make_unique<HistoryBackup>(*c.db, c.file.target, today);
            if (!c.backup->step(pages)) return BackupStep::Copying;
            c.backup.reset();
            return BackupStep::Made;
        } catch (const std::system_error& e) {
            c.backup.reset();
            return HistoryError{HistoryError::Kind::Failed, backup_path(c.file.target, today),
                                e.what()};
        } catch (const SqliteError& e) {
            // Dropped before the rethrow below, since the copy was begun on the connection to the
            // very file that guarded may now replace.
            c.backup.reset();
            // Damage of the history itself is guarded's to deal with.
            if (HistoryConnection::is_damage(e)) throw;
            return HistoryConnection::error_from(e, backup_path(c.file.target, today));
        }
    });
}

Result<std::int64_t> HistoryStore::record(const FinishedRun& run) {
    if (!storable(run))
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a run"};
    return impl_->guarded([&]() -> Result<std::int64_t> {
        // A single INSERT outside a transaction commits by itself when it runs, so the run is
        // stored before its id is read.
        SqliteStatement insert(*impl_->db, kInsertRun);
        insert_run(insert, run);
        return impl_->api.last_insert_rowid(impl_->db->handle());
    });
}

Result<ImportReport> HistoryStore::import_ring(const std::vector<std::string>& entries,
                                               const PresetMinutes& presets) {
    // Parsed once outside the lambda, as it does not depend on the database; the report is made
    // inside, so its counts begin at zero if the work starts again.
    const ReadLog log = read_log(entries, presets, impl_->zone);
    return impl_->guarded([&]() -> Result<ImportReport> {
        ImportReport done;
        done.unreadable = log.unreadable;
        SqliteDb& db = *impl_->db;
        // Opened before the comparison with the log, so that what is found missing and what is
        // then inserted belong to one transaction, and an error midway keeps none of it.
        SqliteTransaction transaction(db);
        SqliteStatement insert(db, kInsertRun);
        const HistoryConnection::LogBeyond beyond = impl_->beyond(log.runs);
        for (const FinishedRun& run : beyond.missing) {
            insert_run(insert, run);
            ++done.added;
        }
        SqliteStatement went_on(
            db, "UPDATE runs SET end_utc = ?1, end_offset = ?2, minutes = ?3 WHERE id = ?4");
        // These runs are already held, with run.id naming their row: one stored as 09:00 to 09:25
        // that the log has until 09:50 gets the later end and the log's minutes, and no second row
        // is added.
        for (const FinishedRun& run : beyond.went_on) {
            went_on.bind(1, run.end.utc)
                .bind(2, run.end.offset)
                .bind(3, run.minutes)
                .bind(4, run.id);
            went_on.run();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the next run needs this.
            went_on.reset();
            ++done.went_on;
        }
        transaction.commit();
        return done;
    });
}

HistoryStatus HistoryStore::remove(std::int64_t id) {
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteTransaction transaction(db);
        // Must come before the DELETE, as it reads the times from the row about to go. They are
        // stored as local seconds: a start_utc of 1000000 with an offset of 3600 becomes 1003600,
        // the form in which log entries are matched.
        SqliteStatement(db,
                        "INSERT INTO removed_runs (start_local, end_local) SELECT start_utc +"
                        " start_offset, end_utc + end_offset FROM runs WHERE id = ?1")
            .bind(1, id)
            .run();
        // Counts the rows of the latest statement, here the INSERT: 0 means the SELECT found no
        // such id. Asked after the DELETE, it would speak of that instead.
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        SqliteStatement(db, "DELETE FROM runs WHERE id = ?1").bind(1, id).run();
        transaction.commit();
        return {};
    });
}

HistoryStatus HistoryStore::set_end(std::int64_t id, const Instant& end, long minutes) {
    if (minutes < 0 || minutes > kMaxRunMinutes)
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a run"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteStatement(db,
                        "UPDATE runs SET end_utc = ?1, end_offset = ?2, minutes = ?3 WHERE id = ?4")
            .bind(1, end.utc)
            .bind(2, end.offset)
            .bind(3, minutes)
            .bind(4, id)
            .run();
        // SQLite counts the rows matched, changed in value or not, so setting the end a run
        // already has still succeeds.
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return {};
    });
}

HistoryStatus HistoryStore::set_preset(std::int64_t id, std::optional<Preset> preset) {
    if (!known_preset(preset))
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "no such preset"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        // No preset is a value too: the column is NULL for unknown, so a run can be put back to
        // that.
        SqliteStatement update(db, "UPDATE runs SET preset = ?1 WHERE id = ?2");
        bind_preset(update, 1, preset);
        update.bind(2, id).run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return {};
    });
}

Result<Summary> HistoryStore::summary(Date today) {
    return impl_->guarded([&]() -> Result<Summary> {
        const Date week = today.week_start();
        const Date month = today.month_start();
        // One read serves all three totals, from whichever start is earlier. On Wednesday 1 July
        // 2026 the week starts on 29 June, before the month; on 15 July the month's start, 1 July,
        // comes before the week's, 13 July.
        const std::vector<DayTotals> days = impl_->days_between(std::min(week, month), today);
        Summary summary;
        summary.today = total_between(days, today, today);
        summary.week = total_between(days, week, today);
        summary.month = total_between(days, month, today);

        // Newest first through an index that holds all it needs, only as far as the streak goes.
        SqliteStatement starts(*impl_->db,
                               "SELECT start_utc + start_offset FROM runs WHERE preset = 1 AND"
                               " start_utc + start_offset < ?1 ORDER BY start_utc + start_offset"
                               " DESC");
        // The bound is tomorrow's local midnight, exclusive: all of today counts, while runs dated
        // later, as after the clock was set back, cannot start the streak.
        starts.bind(1, today.plus_days(1).local_midnight());
        // streak_until pulls one date at a time, and a day with several work runs yields its date
        // several times. nullopt tells it that the runs are used up.
        summary.streak = streak_until(today, [&]() -> std::optional<Date> {
            if (!starts.step()) return std::nullopt;
            return Date::of_local_seconds(starts.integer(0));
        });
        return summary;
    });
}

Result<std::vector<DayTotals>> HistoryStore::daily(Date today, int days) {
    return impl_->guarded([&]() -> Result<std::vector<DayTotals>> {
        if (days <= 0) return std::vector<DayTotals>{};
        // Both ends are included, hence 1 - days: 7 days up to 15 July start at 9 July, and 1 day
        // is today alone.
        return impl_->days_between(today.plus_days(1 - days), today);
    });
}

Result<std::vector<MonthTotals>> HistoryStore::monthly(Date today, int months) {
    return impl_->guarded([&]() -> Result<std::vector<MonthTotals>> {
        if (months <= 0) return std::vector<MonthTotals>{};
        // Today's month is one of those counted: 3 months in July reach back to May.
        return totals_by_month(impl_->days_between(today.plus_months(1 - months), today));
    });
}

Result<std::vector<FinishedRun>> HistoryStore::runs_from(Date first, Date after) {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> {
        // Days are chosen by local start time but sorted by UTC, so that runs in the hour repeated
        // when clocks go back stay in the order they happened; id settles equal starts. The joined
        // string is a temporary that lasts until the statement's constructor has returned.
        SqliteStatement s(*impl_->db, (std::string(kSelectRun) +
                                       "WHERE start_utc + start_offset >= ?1 AND start_utc +"
                                       " start_offset < ?2 ORDER BY start_utc, id")
                                          .c_str());
        s.bind(1, first.local_midnight()).bind(2, after.local_midnight());
        return read_runs(s);
    });
}

Result<std::vector<FinishedRun>> HistoryStore::all_runs() {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> { return impl_->every_run(); });
}

Result<std::vector<FinishedRun>> HistoryStore::all_runs_with(const LogRuns& log) {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> {
        // Declared inside the lambda, so that a second pass after damage starts empty and holds no
        // run twice.
        std::vector<FinishedRun> runs;
        impl_->each_run_with(log, [&](const FinishedRun& run) {
            runs.push_back(run);
            return true;
        });
        return runs;
    });
}

HistoryStatus HistoryStore::each_run_with(const LogRuns& log,
                                          const std::function<bool(const FinishedRun&)>& each) {
    return impl_->guarded([&]() -> HistoryStatus {
        // Here the caller's each keeps whatever it gathered, so it has to cope with runs coming
        // again from the first.
        impl_->each_run_with(log, each);
        return {};
    });
}

Result<std::vector<DayTotals>> HistoryStore::all_days(Date today) {
    return impl_->guarded([&]() -> Result<std::vector<DayTotals>> {
        std::vector<FinishedRun> runs = impl_->every_run();
        SqliteStatement cut(*impl_->db, kSelectCutShort);
        const std::vector<FinishedRun> cut_short = read_cut_short_runs(cut);
        // Appended after the finished runs, so the joined list is not in order of start; every_day
        // must not be made to rely on that order.
        runs.insert(runs.end(), cut_short.begin(), cut_short.end());
        return every_day(runs, today, impl_->zone);
    });
}
