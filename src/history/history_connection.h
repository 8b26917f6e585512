// history.db as a store holds it open: found, checked and brought up to date (or, for a reader,
// read as it is), a damaged file set aside and the newest good daily copy put in its place (or a
// new history begun); the day's copy while it is made; and the one way a query runs (guarded),
// which does that again when the file is found damaged while in use. The store's own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "day_totals.h"
#include "finished_run.h"
#include "history_backup.h"
#include "history_error.h"
#include "history_file.h"
#include "local_zone.h"
#include "ring_entry.h"
#include "sqlite_api.h"

struct HistoryConnection {
    std::string folder;
    std::string stamp;
    bool reading_only = false;
    HistoryFile file;
    SqliteApi api;
    LocalZone zone;
    std::unique_ptr<SqliteDb> db;
    HistoryError closed_error;  // why db is gone, when it is
    std::optional<std::string> set_aside;
    std::optional<HistoryBackupFile> restored;  // the copy put in place of the damaged file
    // The day's copy of db while it is made: goes before db does.
    std::unique_ptr<HistoryBackup> backup;
    std::optional<Date> backup_begun;  // the day a copy was last begun, made or not
    // Whether db's every page is still to be walked (see check_and_migrate).
    bool whole_check_due = false;

    // Whether SQLite's failure is a damaged file, and the error the user hears of.
    static bool is_damage(const SqliteError& e);
    static HistoryError error_from(const SqliteError& e, const std::string& path);

    // A writer's connection: the file made when missing, checked and brought up to date, one
    // that is damaged set aside (known_damaged: found so while in use) and the newest good copy
    // put in its place, else a new one begun.
    HistoryStatus connect(bool known_damaged);
    // After a damaged file was found (why: damage): the newest good copy in its place, else a
    // new history; the damaged file set aside either way.
    HistoryStatus begin_again(const std::string& damage);
    // Opens and checks the file at file.target, made when missing; nothing when it is damaged
    // (why in damage).
    std::optional<HistoryStatus> open_unless_damaged(std::string& damage);
    // A reader's, which creates, changes, migrates and sets aside nothing.
    HistoryStatus connect_for_reading();
    std::unique_ptr<SqliteDb> open_checked();
    void check_and_migrate(SqliteDb& d);
    // SQLite's quick check of every page of d: damage is thrown as SQLITE_CORRUPT.
    void check_whole(SqliteDb& d);
    std::vector<FinishedRun> runs_touching(Date first, Date last);
    // What the log holds beyond the history. A run is known by the second it started: a log
    // entry that starts with a run the history holds or removed, and ends otherwise, is that run
    // (carried on after its end, and one of the two did not hear of the whole).
    struct LogBeyond {
        // The runs the history lacks: as many of each as the log has beyond those it holds.
        std::vector<FinishedRun> missing;
        // Held runs the log has further on: the held run (its id, preset, task) with the log's
        // later end and minutes.
        std::vector<FinishedRun> went_on;
    };
    LogBeyond beyond(const LogRuns& wanted);
    std::vector<FinishedRun> every_run();
    // Every run and the log's beyond them (as HistoryStore::each_run_with), each handed to each
    // as it is read, in one read transaction; false from each ends it.
    void each_run_with(const LogRuns& log, const std::function<bool(const FinishedRun&)>& each);
    // The runs cut short whose time overlaps the days (history_store_cut_short.cpp).
    std::vector<FinishedRun> cut_short_touching(Date first, Date last);
    // The days' totals of the finished runs and the runs cut short.
    std::vector<DayTotals> days_between(Date first, Date last);
    // Offsets lie within a day of UTC: local and UTC seconds differ by less than this.
    static constexpr std::int64_t kOffsetSlack = 2 * Date::kSecondsPerDay;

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
        backup.reset();
        db->keep_wal_on_close();
        db.reset();
        if (const HistoryStatus connected = connect(true); !connected.ok()) {
            closed_error = connected.error();
            return connected.error();
        }
        try {
            return op();
        } catch (const SqliteError& e) {
            return error_from(e, file.path);
        }
    }
};
