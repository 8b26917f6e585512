#include "history_schema.h"

#include <optional>

namespace {

// Step n brings version n to n + 1. Steps are never edited once released: a change is a new step.
constexpr const char* kSteps[] = {
    // 0 -> 1. Times are seconds since the epoch (UTC) with the local offset, in seconds east of
    // UTC, that held then; runs are found again by their local times, as the log shows them.
    // preset: 1 work, 2 short break, 3 long break, NULL unknown. started_by: 0 unknown, 1 button,
    // 2 hot key, 3 command line, 4 panel, 5 automatic (6, a notification's button, came later
    // and needs no step). removed_runs keeps the local times of deleted runs, so that the log
    // does not bring them back.
    R"sql(
    CREATE TABLE schema_version (version INTEGER NOT NULL);
    INSERT INTO schema_version (version) VALUES (0);
    CREATE TABLE runs (
        id INTEGER PRIMARY KEY,
        start_utc INTEGER NOT NULL,
        start_offset INTEGER NOT NULL,
        end_utc INTEGER NOT NULL,
        end_offset INTEGER NOT NULL,
        minutes INTEGER NOT NULL,
        preset INTEGER,
        started_by INTEGER NOT NULL
    );
    -- The days a statistic needs: runs that reach into them (a run whose end lies before its
    -- start, the clock set back, by its start).
    CREATE INDEX runs_by_last_time ON runs (max(start_utc, end_utc));
    -- A run found by its local times, as the log shows them, and the runs of one local day.
    CREATE INDEX runs_by_local_times ON runs (start_utc + start_offset, end_utc + end_offset);
    -- A streak: the work runs' start times, newest first, without reading the runs.
    CREATE INDEX runs_by_preset_and_start ON runs (preset, start_utc + start_offset);
    CREATE TABLE removed_runs (
        start_local INTEGER NOT NULL,
        end_local INTEGER NOT NULL
    );
    CREATE INDEX removed_by_local_times ON removed_runs (start_local, end_local);
    )sql",
    // 1 -> 2. What a run was for, as the user named it; NULL for none, as every run had before.
    // The recent tasks are read newest first, and the statistics per task group by it.
    R"sql(
    ALTER TABLE runs ADD COLUMN task TEXT;
    CREATE INDEX runs_by_task_and_start ON runs (task, start_utc) WHERE task IS NOT NULL;
    )sql",
    // 2 -> 3. How a break ended (0 taken whole, 1 skipped, 2 the break screen's emergency exit)
    // and how many times a work run's break was postponed; every run before was whole and never
    // postponed.
    R"sql(
    ALTER TABLE runs ADD COLUMN ending INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE runs ADD COLUMN postponed INTEGER NOT NULL DEFAULT 0;
    )sql",
    // 3 -> 4. Runs stopped before their end (another start over them, the window closing), apart
    // from the finished runs, so that no total, streak or task query of runs ever takes one for
    // finished and the log's take-over never matches one: their minutes are those they really
    // counted, cut_by how they stopped (1 another start, 2 the window closed).
    R"sql(
    CREATE TABLE cut_short_runs (
        id INTEGER PRIMARY KEY,
        start_utc INTEGER NOT NULL,
        start_offset INTEGER NOT NULL,
        end_utc INTEGER NOT NULL,
        end_offset INTEGER NOT NULL,
        minutes INTEGER NOT NULL,
        preset INTEGER,
        started_by INTEGER NOT NULL,
        task TEXT,
        cut_by INTEGER NOT NULL
    );
    CREATE INDEX cut_short_by_last_time ON cut_short_runs (max(start_utc, end_utc));
    )sql",
};
static_assert(sizeof kSteps / sizeof kSteps[0] == kHistorySchemaVersion);

// What a reader of a file at version n sees in place of its tables: the current layout, the
// columns the file lacks as NULL. A later step that changes what the queries read changes these
// views too (unlike the steps, they are never written to a file).
constexpr const char* kViewsForReading[] = {
    nullptr,  // version 0 holds no runs
    "CREATE TEMP VIEW runs AS SELECT *, NULL AS task, 0 AS ending, 0 AS postponed FROM main.runs;",
    "CREATE TEMP VIEW runs AS SELECT *, 0 AS ending, 0 AS postponed FROM main.runs;",
    nullptr,  // version 3's runs are as they are now
};
static_assert(sizeof kViewsForReading / sizeof kViewsForReading[0] == kHistorySchemaVersion);

// A file before version 4 kept no run cut short: an empty table in its place.
constexpr const char* kNoRunsCutShort =
    "CREATE TEMP VIEW cut_short_runs AS SELECT 0 AS id, 0 AS start_utc, 0 AS start_offset, 0 AS"
    " end_utc, 0 AS end_offset, 0 AS minutes, NULL AS preset, 0 AS started_by, NULL AS task, 0 AS"
    " cut_by WHERE 0;";

// The version a file holds; nothing for a database that is not a history.
std::optional<std::int64_t> version_of(SqliteDb& db) {
    SqliteStatement versioned(
        db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'schema_version'");
    versioned.step();
    if (versioned.integer(0) == 0) {
        SqliteStatement other(db, "SELECT count(*) FROM sqlite_schema");
        other.step();
        if (other.integer(0) != 0) return std::nullopt;
        return 0;
    }
    SqliteStatement version(db, "SELECT max(version), count(*) FROM schema_version");
    version.step();
    if (version.integer(1) != 1 || version.is_null(0)) return std::nullopt;
    // The first step makes the table and leaves it at 1 in one transaction: a lower number was
    // never written by a timer, and no step starts below the first.
    if (version.integer(0) < 1) return std::nullopt;
    return version.integer(0);
}

SchemaState state_of(std::optional<std::int64_t> version) {
    if (!version) return SchemaState::Foreign;
    if (*version > kHistorySchemaVersion) return SchemaState::Newer;
    if (*version < kHistorySchemaVersion) return SchemaState::Older;
    return SchemaState::Current;
}

}  // namespace

SchemaState history_schema_state(SqliteDb& db) { return state_of(version_of(db)); }

SchemaState migrate_history(SqliteDb& db) {
    const SchemaState found = history_schema_state(db);
    if (found != SchemaState::Older) return found;

    // Another process (an export while the timer starts) may be migrating too: read again
    // under the write lock.
    SqliteTransaction transaction(db);
    const auto version = version_of(db);
    if (state_of(version) != SchemaState::Older) return state_of(version);
    for (std::int64_t v = *version; v < kHistorySchemaVersion; ++v) {
        db.exec(kSteps[v]);
        SqliteStatement(db, "UPDATE schema_version SET version = ?1").bind(1, v + 1).run();
    }
    transaction.commit();
    return SchemaState::Current;
}

bool read_older_as_current(SqliteDb& db) {
    const auto version = version_of(db);
    if (state_of(version) != SchemaState::Older || *version < 1) return false;
    if (kViewsForReading[*version] != nullptr) db.exec(kViewsForReading[*version]);
    if (*version < 4) db.exec(kNoRunsCutShort);
    return true;
}
