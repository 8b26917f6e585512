// The statistics window's exports: the history as CSV (history_csv.h) in a file the user chooses,
// written whole or not at all, and what went wrong told in front of the window.
#pragma once

#include "calendar.h"
#include "command_line.h"

class HistoryStore;
class wxWindow;

// Asks where to save, then writes the runs, the days up to today or the work of every task.
void save_history_csv(wxWindow* parent, HistoryStore& store, ExportKind kind, Date today);
