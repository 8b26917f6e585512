// What the user is told when the history cannot be used: once when it is opened, once when a
// finished run could not be recorded. The timer and its log go on either way.
#pragma once

#include <wx/string.h>

#include "history_error.h"
#include "ini_file.h"
#include "run_history.h"

class wxWindow;

// Opens the history with the log and presets settings holds, unless it was opened before, and
// tells the user (a box in front of parent, when given) of what opening found.
void open_history_once(RunHistory& history, const IniFile& settings, wxWindow* parent);
// The same with config.ini as it is on disk now, for a window without the timer's settings.
void open_history_once(RunHistory& history, wxWindow* parent);

// Empty when opening found nothing to tell. log_kept: whether config.ini may be written, so
// that the runs stay in its log.
wxString history_opening_notice(const HistoryOpening& opening, bool log_kept);

// A run that could not be recorded in the history at path (or the log that could not be taken
// over).
wxString history_write_notice(const std::string& path);
