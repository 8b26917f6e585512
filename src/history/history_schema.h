// The layout of history.db and the steps that bring any earlier layout to the current one. A new
// file is version 0 and goes through every step, so the first step is tested every time a
// history starts.
#pragma once

#include "sqlite_api.h"

inline constexpr int kHistorySchemaVersion = 4;

enum class SchemaState {
    Current,  // at kHistorySchemaVersion (after migrating, when migrating)
    Older,    // an earlier version, or a new file: to be migrated
    Newer,    // written by a later version of the timer: not to be touched
    Foreign,  // a database, but not a history (tables of its own, no version)
};

// What the file holds, without changing it.
SchemaState history_schema_state(SqliteDb& db);

// Reads the version and migrates, each step in the same transaction as its new version number,
// so that a kill leaves one version or the next. Throws SqliteError.
SchemaState migrate_history(SqliteDb& db);

// For a reader that may change nothing (an export beside a timer of an earlier version, or before
// the timer has opened the file since an upgrade): an older layout reads as the current one,
// through views in the connection's own temporary schema, which shadow the file's tables and
// write nothing to it. false for a file never set up (version 0), which holds no runs. Throws
// SqliteError.
bool read_older_as_current(SqliteDb& db);
