// What the main window says of the period that runs: which it is and where it stands in the
// cycle's round ("作業 2/4"), and why a pause the timer made is there.
#pragma once

#include <wx/string.h>

#include <optional>

#include "cycle.h"
#include "preset.h"
#include "session_observer.h"

// "作業 2/4", "短い休憩 2/4"; the period alone where it has no place in a round.
wxString running_period_text(Preset period, std::optional<Cycle::Place> place);

// Why the timer paused by itself, as a line of its own; empty for the user's own pause.
wxString pause_reason_text(PauseReason reason);
