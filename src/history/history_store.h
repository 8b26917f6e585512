// The lasting history of finished runs: history.db beside config.ini, one row per run. The
// rolling log in config.ini stays as it is; at every start the history takes over what the log
// holds and it lacks, so it begins with the user's existing log and catches up on runs finished
// while it could not be written.
//
// SQLite in WAL mode with synchronous=FULL: each run is committed durably on its own (one sync
// of the write-ahead log), a kill at any moment leaves it with or without that run, and other
// processes reading meanwhile (a statistics window, an export) see whole commits only.
//
// Nothing is opened, loaded or read before open(): the timer opens its history when it is first
// needed, not at start-up. One thread at a time per store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar.h"
#include "day_totals.h"
#include "finished_run.h"
#include "goal_settings.h"
#include "history_error.h"
#include "history_file.h"
#include "ring_entry.h"
#include "task_totals.h"
#include "week_hours.h"

struct HistoryConnection;

// How far the day's copy of the history is (see HistoryStore::back_up).
enum class BackupStep {
    NotDue,   // the day has its copy, or one was begun that day already
    Copying,  // more to copy: call again
    Made,     // the day's copy is whole and in place
};

// Pages of history.db (4 kB each) one step of the day's copy takes: a few milliseconds.
inline constexpr int kBackupPagesPerStep = 256;

// The days of a span and when in the week their work happened, read together.
struct YearTotals {
    std::vector<DayTotals> days;  // every day of the span, oldest first
    WeekHours hours;
};

struct ImportReport {
    int added = 0;       // entries the history lacked
    int went_on = 0;     // runs it held that the log has further on, now as the log has them
    int unreadable = 0;  // entries not in the form the timer writes, left out
};

class HistoryStore {
public:
    // Opens folder/history.db, creating it when missing and bringing an older layout up to date.
    // A file that is not a database or is damaged is moved to history.db.broken-<stamp> (with its
    // side files) and the newest good daily copy put in its place (see take_restored), else a
    // new history started (see take_set_aside_path); a directory, FIFO, device or link loop
    // there, a read-only file or folder, or a file of a newer version is left alone and gives an
    // error. The local time zone is read now. Every page is walked for damage here when the file
    // is small (ten years of runs) or is to be migrated; a larger one is walked before its day's
    // copy is made (back_up), and damage in a page a query reads is found there.
    static Result<HistoryStore> open(const std::string& folder, const std::string& stamp);
    // Opens folder/history.db to read it while a timer may be writing it, for an export: never
    // creates, changes, migrates or sets aside anything (no file there is a Missing error, as is
    // a file that holds no history yet). Changes through it fail.
    static Result<HistoryStore> open_for_reading(const std::string& folder);

    HistoryStore(HistoryStore&&) noexcept;
    HistoryStore& operator=(HistoryStore&&) noexcept;
    ~HistoryStore();

    // Where a broken history was moved since the last call, once: the user should hear of it.
    std::optional<std::string> take_set_aside_path();
    // The daily copy put in place of the broken history since the last call, once.
    std::optional<HistoryBackupFile> take_restored();

    // The day's copy of the history, history.db.backup-<today> beside it (see backup_path),
    // made a step at a time: each call copies up to pages pages, and the caller calls again
    // while it says Copying, in its own time (runs may be recorded between the steps: they are
    // copied along). A day gets one copy: once today's stands, or one was begun today, nothing
    // more is done until the next day. The copy has the history's mode; once it is whole, the
    // copies beyond the newest kKeptBackups are removed. An error when it could not be made (the
    // folder may not be written, the disk is full): nothing of it is left, and it is tried again
    // the next day. A reader makes none (a ReadOnly error). A history its opening did not walk is
    // walked in the first step, on its own: one found damaged is dealt with as in any query (set
    // aside, the newest good copy put back), and no copy is made of it.
    Result<BackupStep> back_up(Date today, int pages = kBackupPagesPerStep);

    // Adds a finished run (its id is ignored) and commits it durably; the new id.
    Result<std::int64_t> record(const FinishedRun& run);

    // Adds a run cut short (its cut_short set, its minutes those it really ran), apart from the
    // finished runs; the new id.
    Result<std::int64_t> record_cut_short(const FinishedRun& run);
    // The runs cut short that started from first up to (not on) after, in the order they
    // started.
    Result<std::vector<FinishedRun>> cut_short_from(Date first, Date after);
    // Every run cut short, oldest first, each handed to each as it is read (false ends it).
    HistoryStatus each_cut_short(const std::function<bool(const FinishedRun&)>& each);

    // Adds the log entries ("25分,2026/12/15 09:00:00,2026/12/15 09:25:01") whose start and end
    // the history does not hold yet, all in one commit; removed runs stay removed. A run is known
    // by the second it started: an entry that starts with a run held and ends later is that run
    // gone on after its end (the history missed the whole), and takes the entry's end and
    // minutes; one that ends earlier is its first part, and one that starts with a removed run
    // stays removed. An entry's
    // preset is the one whose minutes in presets are the entry's, when exactly one is; else
    // unknown. Times read in the local zone; in the hour repeated when clocks go back, the
    // earlier reading (see LocalZone::instant_of).
    Result<ImportReport> import_ring(const std::vector<std::string>& entries,
                                     const PresetMinutes& presets);

    // A run that went on after its end: its new end and minutes, its start as it was.
    HistoryStatus set_end(std::int64_t id, const Instant& end, long minutes);
    HistoryStatus remove(std::int64_t id);
    HistoryStatus set_preset(std::int64_t id, std::optional<Preset> preset);
    // Gives the run another task (normalize_task's; empty for none); one that does not fit is
    // refused.
    HistoryStatus set_task(std::int64_t id, const std::string& task);
    // How many times the work run's break was postponed (0..kMaxPostpones).
    HistoryStatus set_postponed(std::int64_t id, int postponed);

    // Today, this week (from Monday) and this month, and the streak.
    Result<Summary> summary(Date today);
    // Days in a row up to today that met the daily goal (daily_goal.h).
    Result<Streak> goal_streak(Date today, const GoalSettings& goal);
    // The last days days up to today, oldest first, days without runs included.
    Result<std::vector<DayTotals>> daily(Date today, int days);
    // The last months calendar months up to today's, oldest first; today's month up to today.
    Result<std::vector<MonthTotals>> monthly(Date today, int months);
    // The runs that started on day, in the order they started.
    Result<std::vector<FinishedRun>> runs_on(Date day) { return runs_from(day, day.plus_days(1)); }
    // The runs that started from first up to (not on) after, in the order they started.
    Result<std::vector<FinishedRun>> runs_from(Date first, Date after);
    // Every run, oldest first.
    Result<std::vector<FinishedRun>> all_runs();
    // Every run, and the log's runs the history lacks or holds only in part (as import_ring
    // would take them over, without writing anything), oldest first: what the history will hold
    // once the timer opens it.
    Result<std::vector<FinishedRun>> all_runs_with(const LogRuns& log);
    // The same runs, each handed to each as it is read (false from each ends it), so that only
    // the log's are held meanwhile. A writer's store that finds its file damaged midway begins
    // again on the file put in its place: each may then see runs again from the first.
    HistoryStatus each_run_with(const LogRuns& log,
                                const std::function<bool(const FinishedRun&)>& each);
    // every_day of all runs, the runs cut short among them.
    Result<std::vector<DayTotals>> all_days(Date today);
    // The work per task on the days [first, last] (totals_by_task).
    Result<std::vector<TaskTotals>> tasks_between(Date first, Date last);
    // every_task of all runs.
    Result<std::vector<TaskTotals>> all_tasks();
    // Every day of [first, last] and the work of each hour of the week on them, from one read
    // of the runs (history_store_year.cpp).
    Result<YearTotals> year_between(Date first, Date last);
    // The last count distinct tasks of the runs, the one used last first.
    Result<std::vector<std::string>> recent_tasks(int count);

private:
    explicit HistoryStore(std::unique_ptr<HistoryConnection> impl);
    std::unique_ptr<HistoryConnection> impl_;
};
