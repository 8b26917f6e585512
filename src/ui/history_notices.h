// What the user is told when the history cannot be used: once when it is opened, once when a
// finished run could not be recorded. The timer and its log go on either way.
#pragma once

#include <wx/string.h>

#include "history_error.h"
#include "run_history.h"

// Empty when opening found nothing to tell.
wxString history_opening_notice(const HistoryOpening& opening);

// A run that could not be recorded (or the log that could not be taken over).
wxString history_write_notice(const HistoryError& error);
