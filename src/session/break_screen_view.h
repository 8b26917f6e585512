// What the break screen is to show, as the session decides it: whether it shows at all (a break
// runs, or work has ended and its break waits to be started), and what the user may do there at
// the level the settings give. The screen draws it; the bus and the panel tell it.
#pragma once

#include <string>

#include "break_answer.h"
#include "period_run.h"
#include "preset.h"
#include "timer_settings.h"

enum class BreakScreenShows {
    Nothing,
    Break,  // a break runs: its time left and what follows
    Offer,  // work ended and the break did not start by itself: it offers to start it now
};

// Why a screen that would show does not.
enum class BreakScreenHeld {
    No,
    Locked,  // the session is locked
    Busy,    // do-not-disturb, or another program's window is full screen
    Hidden,  // the user hid it (gentle): the break runs on without it
};

struct BreakScreenView {
    BreakScreenShows shows = BreakScreenShows::Nothing;
    BreakScreenHeld held = BreakScreenHeld::No;
    BreakLevel level = BreakLevel::Off;
    // The break that runs, or the one the offer starts.
    Preset break_preset = Preset::ShortBreak;
    // The task of the work that ended; empty for none.
    std::string task;
    // Postpones left in a row at a firm level; -1 where they are not counted.
    long postpones_left = -1;
    bool may_postpone = false;
    bool may_skip = false;         // with a button, at once (gentle)
    bool skip_by_holding = false;  // by holding its button or key (firm)
    bool may_hide = false;         // Escape hides the screen (gentle)
    bool may_lock = false;         // the session's lock can be asked for

    // Whether the screen is on the monitors now.
    bool on_screen() const {
        return shows != BreakScreenShows::Nothing && held == BreakScreenHeld::No;
    }
};
