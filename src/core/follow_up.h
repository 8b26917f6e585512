// What follows the end of a period: whether the next one starts by itself, as the settings and
// the screen lock decide, and which periods pause while the session is locked.
#pragma once

#include "preset.h"
#include "timer_settings.h"

// What happens after the end, as the settings and the screen lock decide.
enum class FollowUp {
    None,         // the user starts the next period
    StartsNow,    // it was started automatically
    AfterUnlock,  // it starts automatically once the session is unlocked
    AtInput,      // it starts automatically at the user's first input
};

// Whether next starts by itself when a period ends: the settings' switch for breaks or for work,
// held back while the session is locked when the settings pause for the lock, and work held back
// until the user's first input when wait_for_input (the settings want it and input is followed).
FollowUp follow_up_for(const CycleSettings& settings, Preset next, bool session_locked,
                       bool wait_for_input = false);

// Whether a running period pauses while the session is locked: work does, when the settings say
// so; a break runs on, since being away is its point.
bool pauses_while_locked(const CycleSettings& settings, Preset running);
