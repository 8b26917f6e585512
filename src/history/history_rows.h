// A finished run as a row of history.db's runs table: what may be stored, and how a row is
// written and read back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finished_run.h"
#include "sqlite_api.h"

// Every column of a run, for a SELECT to go on with its WHERE or ORDER BY.
inline constexpr const char* kSelectRun =
    "SELECT id, start_utc, start_offset, end_utc, end_offset, minutes, preset, started_by, task, "
    "ending, postponed FROM runs ";
inline constexpr const char* kInsertRun =
    "INSERT INTO runs (start_utc, start_offset, end_utc, end_offset, minutes, preset, started_by,"
    " task, ending, postponed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

// The runs cut short, in the same columns (cut_by in ending's place, postponed always 0).
inline constexpr const char* kSelectCutShort =
    "SELECT id, start_utc, start_offset, end_utc, end_offset, minutes, preset, started_by, task, "
    "cut_by, 0 FROM cut_short_runs ";
inline constexpr const char* kInsertCutShort =
    "INSERT INTO cut_short_runs (start_utc, start_offset, end_utc, end_offset, minutes, preset,"
    " started_by, task, cut_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

// A preset this program knows, or none (a run of unknown preset).
bool known_preset(std::optional<Preset> preset);
// Whether every value of the run is one a run can have.
bool storable(const FinishedRun& run);

// Binds a preset, or NULL for none.
void bind_preset(SqliteStatement& s, int index, std::optional<Preset> preset);
// Binds a task, or NULL for none (an empty one).
void bind_task(SqliteStatement& s, int index, const std::string& task);
// Runs kInsertRun, prepared in insert, for the run, and makes it ready for the next.
void insert_run(SqliteStatement& insert, const FinishedRun& run);
// The rows of a kSelectRun. Values a later version may have written read as unknown; values no
// run can have (a file edited by hand) are brought into range, so that no sum or day count can
// overflow.
std::vector<FinishedRun> read_runs(SqliteStatement& s);
// The rows of a kSelectCutShort, read as read_runs reads; one cut short in a way a later version
// wrote reads as cut short by another start.
std::vector<FinishedRun> read_cut_short_runs(SqliteStatement& s);
// The same rows handed to each one at a time, as they are read, until it returns false.
void each_run(SqliteStatement& s, const std::function<bool(const FinishedRun&)>& each);
