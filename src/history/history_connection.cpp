#include "history_connection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "history_rows.h"
#include "history_schema.h"

namespace {

// A reader beside the writer waits at most this long for a lock (in WAL mode only a checkpoint
// or a writer starting a new log makes it wait at all); the writer waits as long for a reader
// migrating a new file.
constexpr int kBusyTimeoutMs = 5000;
// The largest history whose every page its opening walks: ten years of runs, a few
// milliseconds.
constexpr off_t kWholeCheckAtOpening = 4 << 20;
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

// history.db could not be made (errno).
HistoryError creation_error(const std::string& path) {
    const int error = errno;
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    return {denied ? HistoryError::Kind::ReadOnly : HistoryError::Kind::Failed, path,
            std::string("could not be made: ") + std::strerror(error)};
}

}  // namespace

bool HistoryConnection::is_damage(const SqliteError& e) {
    return e.primary() == SQLITE_CORRUPT || e.primary() == SQLITE_NOTADB;
}

HistoryError HistoryConnection::error_from(const SqliteError& e, const std::string& path) {
    std::string detail = e.what();
    if (e.system_errno != 0) detail += std::string(" (") + std::strerror(e.system_errno) + ")";
    const bool denied =
        e.system_errno == EACCES || e.system_errno == EPERM || e.system_errno == EROFS;
    if (e.primary() == SQLITE_READONLY || (e.primary() == SQLITE_CANTOPEN && denied))
        return {HistoryError::Kind::ReadOnly, path, detail};
    return {HistoryError::Kind::Failed, path, detail};
}

HistoryStatus HistoryConnection::connect(bool known_damaged) {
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
    std::string damage = "damaged while in use";
    if (!known_damaged) {
        if (const auto opened = open_unless_damaged(damage)) return *opened;
    }
    return begin_again(damage);
}

HistoryStatus HistoryConnection::begin_again(const std::string& damage) {
    // The copy is written out before the damaged file is moved: should that fail (a full disk),
    // everything stays as it was, for the next start to try again.
    const PreparedRestore prepared = prepare_restore(api, file.target);
    const std::string restoring = restoring_path(file.target);
    if (!prepared.copy && !prepared.failure.empty()) {
        return HistoryError{HistoryError::Kind::Failed, file.path,
                            damage + "; it could not be restored from " + prepared.failure};
    }
    const auto aside = set_history_aside(file.target, stamp);
    if (!aside) {
        const int error = errno;
        if (prepared.copy) ::unlink(restoring.c_str());
        return HistoryError{HistoryError::Kind::Broken, file.path,
                            damage + "; it could not be moved aside: " + std::strerror(error)};
    }
    set_aside = *aside;
    // What the copy lacks, the log's take-over that follows adds, as it would to a new history.
    if (prepared.copy) {
        if (std::rename(restoring.c_str(), file.target.c_str()) == 0) {
            restored = prepared.copy;
        } else {
            ::unlink(restoring.c_str());
        }
    }
    std::string again;
    if (const auto opened = open_unless_damaged(again)) return *opened;
    restored.reset();
    return HistoryError{HistoryError::Kind::Failed, file.path,
                        "a new history could not be started: " + again};
}

std::optional<HistoryStatus> HistoryConnection::open_unless_damaged(std::string& damage) {
    try {
        if (!create_history_file(file.target, folder)) return creation_error(file.path);
        db = open_checked();
        return HistoryStatus();
    } catch (const Damaged& d) {
        damage = d.detail;
    } catch (const Refused& r) {
        return HistoryStatus(HistoryError{r.kind, file.path, r.detail});
    } catch (const SqliteError& e) {
        if (!is_damage(e)) return HistoryStatus(error_from(e, file.path));
        damage = e.what();
    }
    return std::nullopt;
}

std::unique_ptr<SqliteDb> HistoryConnection::open_checked() {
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

void HistoryConnection::check_and_migrate(SqliteDb& d) {
    // SQLite opens a file it may not write for reading alone, without a word.
    if (api.db_readonly(d.handle(), "main") == 1)
        throw Refused{HistoryError::Kind::ReadOnly, "opened for reading only"};
    api.busy_timeout(d.handle(), kBusyTimeoutMs);
    // Looked at before anything is written: the first read is where a file that is not a
    // database shows, and a file that is not ours, or is newer, must be left as it was.
    const auto refuse_or_keep = [](SchemaState state) {
        if (state == SchemaState::Newer)
            throw Refused{HistoryError::Kind::NewerVersion, "written by a newer version"};
        if (state == SchemaState::Foreign) throw Damaged{"a database, but not a history"};
    };
    const SchemaState state = history_schema_state(d);
    refuse_or_keep(state);
    // Every page is walked where that is quick, and before a migration writes to the file. A
    // larger history's walk waits for the day's copy (HistoryStore::back_up), which must never
    // be made of a damaged one: a window that opens it need not wait for every page of years
    // of runs, and damage in a page it reads is found there (guarded).
    struct stat st {};
    const bool small = ::stat(file.target.c_str(), &st) != 0 || st.st_size <= kWholeCheckAtOpening;
    whole_check_due = true;
    if (small || state == SchemaState::Older) check_whole(d);
    {
        // Kept in the file: set once, on a new history.
        SqliteStatement journal(d, "PRAGMA journal_mode = WAL");
        journal.run();
    }
    d.exec(kSettings);
    refuse_or_keep(migrate_history(d));
}

void HistoryConnection::check_whole(SqliteDb& d) {
    SqliteStatement check(d, "PRAGMA quick_check");
    if (!check.step()) throw SqliteError(SQLITE_CORRUPT, 0, "no answer to the check");
    if (check.text(0) != "ok") throw SqliteError(SQLITE_CORRUPT, 0, check.text(0));
    whole_check_due = false;
}

std::vector<FinishedRun> HistoryConnection::runs_touching(Date first, Date last) {
    // Every run whose time overlaps the days; one whose end lies before its start (the clock was
    // set back) by its start. The bounds are loose; the days' own rules cut exactly.
    SqliteStatement s(
        *db, (std::string(kSelectRun) + "WHERE max(start_utc, end_utc) >= ?1 AND start_utc <= ?2")
                 .c_str());
    s.bind(1, first.local_midnight() - kOffsetSlack);
    s.bind(2, last.plus_days(1).local_midnight() + kOffsetSlack);
    return read_runs(s);
}

HistoryStatus HistoryConnection::connect_for_reading() {
    reading_only = true;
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
    if (!api.ok()) {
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
        db = std::make_unique<SqliteDb>(api, file.target,
                                        wal ? SqliteAccess::ReadOnly : SqliteAccess::Immutable);
        api.busy_timeout(db->handle(), kBusyTimeoutMs);
        switch (history_schema_state(*db)) {
            case SchemaState::Current:
                break;
            case SchemaState::Older:
                // A history of an earlier layout is read as it is; a file made but never set up
                // has no run in it yet.
                if (read_older_as_current(*db)) break;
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
    return {};
}

HistoryConnection::LogBeyond HistoryConnection::beyond(const LogRuns& wanted) {
    // Kept and removed runs alike: a run the user removed must not come back from the log.
    SqliteStatement held(*db,
                         "SELECT (SELECT count(*) FROM runs WHERE start_utc + start_offset = ?1"
                         " AND end_utc + end_offset = ?2) + (SELECT count(*) FROM removed_runs"
                         " WHERE start_local = ?1 AND end_local = ?2)");
    // The same start with another end: the latest such run held, or one removed.
    SqliteStatement same_start(*db,
                               (std::string(kSelectRun) +
                                "WHERE start_utc + start_offset = ?1 AND end_utc + end_offset <> ?2"
                                " ORDER BY end_utc + end_offset DESC, id DESC LIMIT 1")
                                   .c_str());
    SqliteStatement removed(*db,
                            "SELECT count(*) FROM removed_runs WHERE start_local = ?1 AND"
                            " end_local <> ?2");
    LogBeyond found;
    for (const auto& [times, runs] : wanted) {
        held.bind(1, times.first).bind(2, times.second);
        held.step();
        const std::int64_t known = held.integer(0);
        held.reset();
        if (static_cast<std::size_t>(known) >= runs.size()) continue;
        same_start.bind(1, times.first).bind(2, times.second);
        const std::vector<FinishedRun> other_end = read_runs(same_start);
        same_start.reset();
        removed.bind(1, times.first).bind(2, times.second);
        removed.step();
        const bool was_removed = removed.integer(0) > 0;
        removed.reset();
        if (!other_end.empty()) {
            // The log's end is the later one: the history missed the rest of the run.
            const FinishedRun& logged = runs.back();
            if (logged.end.utc > other_end.front().end.utc) {
                FinishedRun whole = other_end.front();
                whole.end = logged.end;
                whole.minutes = logged.minutes;
                found.went_on.push_back(whole);
            }
            continue;
        }
        if (was_removed) continue;
        for (std::size_t i = static_cast<std::size_t>(known); i < runs.size(); ++i)
            found.missing.push_back(runs[i]);
    }
    return found;
}

std::vector<FinishedRun> HistoryConnection::every_run() {
    SqliteStatement s(*db, (std::string(kSelectRun) + "ORDER BY start_utc, id").c_str());
    return read_runs(s);
}

void HistoryConnection::each_run_with(const LogRuns& log,
                                      const std::function<bool(const FinishedRun&)>& each) {
    // One read transaction: a timer taking the log over meanwhile must not make a run show
    // twice or not at all.
    db->exec("BEGIN");
    struct EndRead {
        SqliteDb& db;
        ~EndRead() { db.api().exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr); }
    } end_read{*db};
    LogBeyond found = beyond(log);
    // The log's runs go in among the history's by their start, after those that start with
    // them, as a stable sort of the history's followed by the log's would place them.
    sort_by_start(found.missing);
    std::map<std::int64_t, FinishedRun> went_on;
    for (FinishedRun& whole : found.went_on) went_on.insert_or_assign(whole.id, std::move(whole));
    auto missing = found.missing.cbegin();
    bool going = true;
    SqliteStatement s(*db, (std::string(kSelectRun) + "ORDER BY start_utc, id").c_str());
    ::each_run(s, [&](const FinishedRun& run) {
        while (going && missing != found.missing.cend() && missing->start.utc < run.start.utc)
            going = each(*missing++);
        const auto whole = went_on.find(run.id);
        going = going && each(whole == went_on.end() ? run : whole->second);
        return going;
    });
    while (going && missing != found.missing.cend()) going = each(*missing++);
}
