// The command line's export: a folder's history as CSV text (history_csv.h), read while a timer
// may be writing it, without creating or changing anything.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "command_line.h"
#include "history_error.h"

// Every run, oldest first, every day from the first recorded one to the day of now (days without
// runs as zeros), or the work of every task: the runs of history.db and those of config.ini's log
// it has not taken over yet (which have no task). A Missing error when the folder has neither.
//
// Written to out row by row as the history is read, so that what is held stays the same however
// long the history grows: a run at a time (the days and the tasks: their totals). An error in
// finding or opening the history comes before anything is written; one found while reading ends
// what was written so far; a write that fails ends it, and out's state says so.
HistoryStatus write_history_export(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now, std::ostream& out);

// The same as one text.
Result<std::string> export_history(const std::string& folder, ExportKind kind,
                                   std::chrono::system_clock::time_point now);
