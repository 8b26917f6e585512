// How a break ended, as the history keeps it with each run. The values are the ones history.db
// stores; a new way is a new value at the end.
#pragma once

enum class BreakEnding {
    Whole = 0,          // taken to its end; every work run ends so
    Skipped = 1,        // ended early by the user: its length is what it really ran
    EmergencyExit = 2,  // ended through the break screen's emergency exit
};

// The highest value stored so far: a larger one read back is from a newer program.
constexpr BreakEnding kLastBreakEnding = BreakEnding::EmergencyExit;

// The ending as the exports and the hooks write it: taken, skipped, emergency-exit.
const char* break_ending_word(BreakEnding ending);
