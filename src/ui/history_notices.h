// What the user is told when the history cannot be used, or was put back from its daily copy:
// once when it is opened, once when a finished run could not be recorded. The timer and its log
// go on either way.
#pragma once

#include <wx/string.h>

#include "history_error.h"
#include "run_history.h"

class wxWindow;

// Empty when opening found nothing to tell. log_kept: whether config.ini may be written, so
// that the runs stay in its log.
wxString history_opening_notice(const HistoryOpening& opening, bool log_kept);

// A run that could not be recorded in the history at path (or the log that could not be taken
// over).
wxString history_write_notice(const std::string& path);

// Shows text in a box in front of parent (when given and still there), once what asked for the
// history has shown itself; nothing for an empty text.
void show_history_notice(const wxString& text, wxWindow* parent);
