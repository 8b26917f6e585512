#include "history_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "history_file.h"
#include "history_rows.h"
#include "history_schema.h"
#include "local_zone.h"
#include "sqlite_api.h"
#include "task_text.h"

namespace {

// A reader beside the writer waits at most this long for a lock (in WAL mode only a checkpoint
// or a writer starting a new log makes it wait at all); the writer waits as long for a reader
// migrating a new file.
constexpr int kBusyTimeoutMs = 5000;
// Offsets lie within a day of UTC: local and UTC seconds differ by less than this.
constexpr std::int64_t kOffsetSlack = 2 * Date::kSecondsPerDay;
// Keeps what SQLite holds in memory small; the queries touch a few hundred pages.
constexpr const char* kSettings = "PRAGMA synchronous = FULL; PRAGMA cache_size = -512;";

// The file is not a history SQLite can read, or not a history at all.
struct Damaged {
    std::string detail;
};
// The file is fine but not for this process to write.
struct Refused {
    HistoryError::Kind kind;
    std::string detail;
};

bool is_damage(const SqliteError& e) {
    return e.primary() == SQLITE_CORRUPT || e.primary() == SQLITE_NOTADB;
}

HistoryError error_from(const SqliteError& e, const std::string& path) {
    std::string detail = e.what();
    if (e.system_errno != 0) detail += std::string(" (") + std::strerror(e.system_errno) + ")";
    const bool denied =
        e.system_errno == EACCES || e.system_errno == EPERM || e.system_errno == EROFS;
    if (e.primary() == SQLITE_READONLY || (e.primary() == SQLITE_CANTOPEN && denied))
        return {HistoryError::Kind::ReadOnly, path, detail};
    return {HistoryError::Kind::Failed, path, detail};
}

// history.db could not be made (errno).
HistoryError creation_error(const std::string& path) {
    const int error = errno;
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    return {denied ? HistoryError::Kind::ReadOnly : HistoryError::Kind::Failed, path,
            std::string("could not be made: ") + std::strerror(error)};
}

}  // namespace

struct HistoryStore::Impl {
    std::string folder;
    std::string stamp;
    bool reading_only = false;
    HistoryFile file;
    SqliteApi api;
    LocalZone zone;
    std::unique_ptr<SqliteDb> db;
    HistoryError closed_error;  // why db is gone, when it is
    std::optional<std::string> set_aside;

    HistoryStatus connect(bool known_damaged);
    std::unique_ptr<SqliteDb> open_checked();
    void check_and_migrate(SqliteDb& d);
    std::vector<FinishedRun> runs_touching(Date first, Date last);
    // The log's runs the history lacks: as many of each as the log has beyond those it holds.
    std::vector<FinishedRun> not_held(const LogRuns& wanted);
    std::vector<FinishedRun> every_run();
    std::vector<DayTotals> days_between(Date first, Date last) {
        return totals_by_day(runs_touching(first, last), first, last, zone);
    }

    // Runs op; a file found damaged meanwhile is set aside, a new one started, and op run again
    // on it. SQLite's failures come back as error values.
    template <typename F>
    auto guarded(F&& op) -> decltype(op()) {
        if (!db) return closed_error;
        try {
            return op();
        } catch (const SqliteError& e) {
            // A reader leaves a damaged file where it is, for the timer to deal with.
            if (reading_only && is_damage(e))
                return HistoryError{HistoryError::Kind::Broken, file.path, e.what()};
            if (!is_damage(e)) return error_from(e, file.path);
        }
        db->keep_wal_on_close();
        db.reset();
        if (auto error = connect(true)) {
            closed_error = *error;
            return *error;
        }
        try {
            return op();
        } catch (const SqliteError& e) {
            return error_from(e, file.path);
        }
    }
};

HistoryStatus HistoryStore::Impl::connect(bool known_damaged) {
    file = inspect_history_file(folder);
    switch (file.state) {
        case HistoryFileState::NotAFile:
            return HistoryError{HistoryError::Kind::NotAFile, file.path, "not a regular file"};
        case HistoryFileState::ReadOnly:
            return HistoryError{HistoryError::Kind::ReadOnly, file.path, "may not be written"};
        case HistoryFileState::Unreachable:
            return HistoryError{HistoryError::Kind::Failed, file.path, file.problem};
        case HistoryFileState::DanglingLink:
            return HistoryError{HistoryError::Kind::DanglingLink, file.path, file.problem};
        case HistoryFileState::Missing:
        case HistoryFileState::Usable:
            break;
    }
    if (!api.ok()) {
        return HistoryError{HistoryError::Kind::NoLibrary, file.path,
                            "libsqlite3.so.0 could not be loaded"};
    }
    for (int attempt = 0;; ++attempt) {
        std::string damage;
        try {
            if (!known_damaged || attempt > 0) {
                if (!create_history_file(file.target, folder)) return creation_error(file.path);
                db = open_checked();
                return std::nullopt;
            }
            damage = "damaged while in use";
        } catch (const Damaged& d) {
            damage = d.detail;
        } catch (const Refused& r) {
            return HistoryError{r.kind, file.path, r.detail};
        } catch (const SqliteError& e) {
            if (!is_damage(e)) return error_from(e, file.path);
            damage = e.what();
        }
        if (attempt > 0) {
            return HistoryError{HistoryError::Kind::Failed, file.path,
                                "a new history could not be started: " + damage};
        }
        const auto aside = set_history_aside(file.target, stamp);
        if (!aside) {
            return HistoryError{HistoryError::Kind::Broken, file.path,
                                damage + "; it could not be moved aside: " + std::strerror(errno)};
        }
        set_aside = *aside;
    }
}

std::unique_ptr<SqliteDb> HistoryStore::Impl::open_checked() {
    auto opened = std::make_unique<SqliteDb>(api, file.target);
    try {
        check_and_migrate(*opened);
    } catch (const Damaged&) {
        opened->keep_wal_on_close();
        throw;
    } catch (const SqliteError& e) {
        if (is_damage(e)) opened->keep_wal_on_close();
        throw;
    }
    return opened;
}

void HistoryStore::Impl::check_and_migrate(SqliteDb& d) {
    // SQLite opens a file it may not write for reading alone, without a word.
    if (api.db_readonly(d.handle(), "main") == 1)
        throw Refused{HistoryError::Kind::ReadOnly, "opened for reading only"};
    api.busy_timeout(d.handle(), kBusyTimeoutMs);
    // Looked at before anything is written: the first read is where a file that is not a
    // database shows, and a file that is not ours, or is newer, must be left as it was.
    {
        SqliteStatement check(d, "PRAGMA quick_check");
        if (!check.step()) throw Damaged{"no answer to the check"};
        if (check.text(0) != "ok") throw Damaged{check.text(0)};
    }
    const auto refuse_or_keep = [](SchemaState state) {
        if (state == SchemaState::Newer)
            throw Refused{HistoryError::Kind::NewerVersion, "written by a newer version"};
        if (state == SchemaState::Foreign) throw Damaged{"a database, but not a history"};
    };
    refuse_or_keep(history_schema_state(d));
    {
        // Kept in the file: set once, on a new history.
        SqliteStatement journal(d, "PRAGMA journal_mode = WAL");
        journal.run();
    }
    d.exec(kSettings);
    refuse_or_keep(migrate_history(d));
}

std::vector<FinishedRun> HistoryStore::Impl::runs_touching(Date first, Date last) {
    // Every run whose time overlaps the days; one whose end lies before its start (the clock was
    // set back) by its start. The bounds are loose; the days' own rules cut exactly.
    SqliteStatement s(
        *db, (std::string(kSelectRun) + "WHERE max(start_utc, end_utc) >= ?1 AND start_utc <= ?2")
                 .c_str());
    s.bind(1, first.local_midnight() - kOffsetSlack);
    s.bind(2, last.plus_days(1).local_midnight() + kOffsetSlack);
    return read_runs(s);
}

HistoryStore::HistoryStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HistoryStore::HistoryStore(HistoryStore&&) noexcept = default;
HistoryStore& HistoryStore::operator=(HistoryStore&&) noexcept = default;
HistoryStore::~HistoryStore() = default;

Result<HistoryStore> HistoryStore::open(const std::string& folder, const std::string& stamp) {
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->stamp = stamp;
    if (auto error = impl->connect(false)) return *error;
    return HistoryStore(std::move(impl));
}

Result<HistoryStore> HistoryStore::open_for_reading(const std::string& folder) {
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->reading_only = true;
    HistoryFile& file = impl->file;
    file = inspect_history_file(folder);
    switch (file.state) {
        case HistoryFileState::Missing:
            return HistoryError{HistoryError::Kind::Missing, file.path, "no such file"};
        case HistoryFileState::NotAFile:
            return HistoryError{HistoryError::Kind::NotAFile, file.path, "not a regular file"};
        case HistoryFileState::Unreachable:
            return HistoryError{HistoryError::Kind::Failed, file.path, file.problem};
        case HistoryFileState::DanglingLink:
            // Nothing there to read: as no history, saying where the link leads.
            return HistoryError{HistoryError::Kind::Missing, file.path,
                                "a link to " + file.problem + ", which does not exist"};
        case HistoryFileState::ReadOnly:
        case HistoryFileState::Usable:
            break;
    }
    if (!impl->api.ok()) {
        return HistoryError{HistoryError::Kind::NoLibrary, file.path,
                            "libsqlite3.so.0 could not be loaded"};
    }
    // The writer keeps a -wal beside the file while it has it open, and removes it when it has
    // put everything back into the file. Without one, the file alone is the whole history: read
    // as immutable, which makes no -shm or -wal beside it (a read-only connection would make
    // both, and leave them). A timer that starts meanwhile writes to its new -wal, not the file.
    struct stat st {};
    const bool wal = ::lstat((file.target + "-wal").c_str(), &st) == 0;
    try {
        impl->db = std::make_unique<SqliteDb>(
            impl->api, file.target, wal ? SqliteAccess::ReadOnly : SqliteAccess::Immutable);
        impl->api.busy_timeout(impl->db->handle(), kBusyTimeoutMs);
        switch (history_schema_state(*impl->db)) {
            case SchemaState::Current:
                break;
            case SchemaState::Older:
                // A history of an earlier layout is read as it is; a file made but never set up
                // has no run in it yet.
                if (read_older_as_current(*impl->db)) break;
                return HistoryError{HistoryError::Kind::Missing, file.path, "no history in it"};
            case SchemaState::Newer:
                return HistoryError{HistoryError::Kind::NewerVersion, file.path,
                                    "written by a newer version"};
            case SchemaState::Foreign:
                return HistoryError{HistoryError::Kind::Broken, file.path,
                                    "a database, but not a history"};
        }
    } catch (const SqliteError& e) {
        if (is_damage(e)) return HistoryError{HistoryError::Kind::Broken, file.path, e.what()};
        return error_from(e, file.path);
    }
    return HistoryStore(std::move(impl));
}

std::optional<std::string> HistoryStore::take_set_aside_path() {
    return std::exchange(impl_->set_aside, std::nullopt);
}

Result<std::int64_t> HistoryStore::record(const FinishedRun& run) {
    if (!storable(run))
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a run"};
    return impl_->guarded([&]() -> Result<std::int64_t> {
        SqliteStatement insert(*impl_->db, kInsertRun);
        insert_run(insert, run);
        return impl_->api.last_insert_rowid(impl_->db->handle());
    });
}

std::vector<FinishedRun> HistoryStore::Impl::not_held(const LogRuns& wanted) {
    // Kept and removed runs alike: a run the user removed must not come back from the log.
    SqliteStatement held(*db,
                         "SELECT (SELECT count(*) FROM runs WHERE start_utc + start_offset = ?1"
                         " AND end_utc + end_offset = ?2) + (SELECT count(*) FROM removed_runs"
                         " WHERE start_local = ?1 AND end_local = ?2)");
    std::vector<FinishedRun> missing;
    for (const auto& [times, runs] : wanted) {
        held.bind(1, times.first).bind(2, times.second);
        held.step();
        const std::int64_t known = held.integer(0);
        held.reset();
        for (std::size_t i = static_cast<std::size_t>(known); i < runs.size(); ++i)
            missing.push_back(runs[i]);
    }
    return missing;
}

Result<ImportReport> HistoryStore::import_ring(const std::vector<std::string>& entries,
                                               const PresetMinutes& presets) {
    const ReadLog log = read_log(entries, presets, impl_->zone);
    return impl_->guarded([&]() -> Result<ImportReport> {
        ImportReport done;
        done.unreadable = log.unreadable;
        SqliteDb& db = *impl_->db;
        SqliteTransaction transaction(db);
        SqliteStatement insert(db, kInsertRun);
        for (const FinishedRun& run : impl_->not_held(log.runs)) {
            insert_run(insert, run);
            ++done.added;
        }
        transaction.commit();
        return done;
    });
}

HistoryStatus HistoryStore::remove(std::int64_t id) {
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteTransaction transaction(db);
        SqliteStatement(db,
                        "INSERT INTO removed_runs (start_local, end_local) SELECT start_utc +"
                        " start_offset, end_utc + end_offset FROM runs WHERE id = ?1")
            .bind(1, id)
            .run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        SqliteStatement(db, "DELETE FROM runs WHERE id = ?1").bind(1, id).run();
        transaction.commit();
        return std::nullopt;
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
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return std::nullopt;
    });
}

HistoryStatus HistoryStore::set_preset(std::int64_t id, std::optional<Preset> preset) {
    if (!known_preset(preset))
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "no such preset"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteStatement update(db, "UPDATE runs SET preset = ?1 WHERE id = ?2");
        bind_preset(update, 1, preset);
        update.bind(2, id).run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return std::nullopt;
    });
}

HistoryStatus HistoryStore::set_task(std::int64_t id, const std::string& task) {
    if (!task_fits(task) || normalize_task(task) != task)
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a task"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteStatement update(db, "UPDATE runs SET task = ?1 WHERE id = ?2");
        bind_task(update, 1, task);
        update.bind(2, id).run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return std::nullopt;
    });
}

Result<Summary> HistoryStore::summary(Date today) {
    return impl_->guarded([&]() -> Result<Summary> {
        const Date week = today.week_start();
        const Date month = today.month_start();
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
        starts.bind(1, today.plus_days(1).local_midnight());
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
        return impl_->days_between(today.plus_days(1 - days), today);
    });
}

Result<std::vector<MonthTotals>> HistoryStore::monthly(Date today, int months) {
    return impl_->guarded([&]() -> Result<std::vector<MonthTotals>> {
        if (months <= 0) return std::vector<MonthTotals>{};
        return totals_by_month(impl_->days_between(today.plus_months(1 - months), today));
    });
}

Result<std::vector<FinishedRun>> HistoryStore::runs_from(Date first, Date after) {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> {
        SqliteStatement s(*impl_->db, (std::string(kSelectRun) +
                                       "WHERE start_utc + start_offset >= ?1 AND start_utc +"
                                       " start_offset < ?2 ORDER BY start_utc, id")
                                          .c_str());
        s.bind(1, first.local_midnight()).bind(2, after.local_midnight());
        return read_runs(s);
    });
}

std::vector<FinishedRun> HistoryStore::Impl::every_run() {
    SqliteStatement s(*db, (std::string(kSelectRun) + "ORDER BY start_utc, id").c_str());
    return read_runs(s);
}

Result<std::vector<FinishedRun>> HistoryStore::all_runs() {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> { return impl_->every_run(); });
}

Result<std::vector<FinishedRun>> HistoryStore::all_runs_with(const LogRuns& log) {
    return impl_->guarded([&]() -> Result<std::vector<FinishedRun>> {
        SqliteDb& db = *impl_->db;
        // One read transaction: a timer taking the log over meanwhile must not make a run show
        // twice or not at all.
        db.exec("BEGIN");
        struct EndRead {
            SqliteDb& db;
            ~EndRead() { db.api().exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr); }
        } end_read{db};
        std::vector<FinishedRun> runs = impl_->every_run();
        const std::vector<FinishedRun> missing = impl_->not_held(log);
        runs.insert(runs.end(), missing.begin(), missing.end());
        sort_by_start(runs);
        return runs;
    });
}

Result<std::vector<DayTotals>> HistoryStore::all_days(Date today) {
    return impl_->guarded([&]() -> Result<std::vector<DayTotals>> {
        return every_day(impl_->every_run(), today, impl_->zone);
    });
}

Result<std::vector<TaskTotals>> HistoryStore::tasks_between(Date first, Date last) {
    return impl_->guarded([&]() -> Result<std::vector<TaskTotals>> {
        if (last < first) return std::vector<TaskTotals>{};
        return totals_by_task(impl_->runs_touching(first, last), first, last, impl_->zone);
    });
}

Result<std::vector<TaskTotals>> HistoryStore::all_tasks() {
    return impl_->guarded(
        [&]() -> Result<std::vector<TaskTotals>> { return every_task(impl_->every_run()); });
}

Result<std::vector<std::string>> HistoryStore::recent_tasks(int count) {
    return impl_->guarded([&]() -> Result<std::vector<std::string>> {
        // Each task's latest start, through the index of tasks, which holds both.
        SqliteStatement s(*impl_->db,
                          "SELECT task FROM runs WHERE task IS NOT NULL GROUP BY task"
                          " ORDER BY max(start_utc) DESC, task LIMIT ?1");
        s.bind(1, std::max(count, 0));
        std::vector<std::string> tasks;
        while (s.step()) {
            const std::string task = normalize_task(s.text(0));
            // What a hand edit made unfit, or empty, is no task to offer.
            if (!task.empty() && task_fits(task) &&
                std::find(tasks.begin(), tasks.end(), task) == tasks.end())
                tasks.push_back(task);
        }
        return tasks;
    });
}
