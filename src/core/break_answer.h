// What the session answers a postpone, a skip or the emergency exit of a break, as the bus and
// the command line tell it.
#pragma once

enum class BreakAnswer {
    Done,
    ScreenOff,        // the break screen is off: nothing to postpone or skip
    NoBreak,          // no break runs and none is offered (or no work ended before it)
    NotAtThisLevel,   // the level does not allow it (strict: neither postpone nor skip)
    NoPostponesLeft,  // firm: the postpones in a row are used up
};

// One word for it, as the bus's error names and the command line's reasons end: no-break.
const char* break_answer_word(BreakAnswer answer);
