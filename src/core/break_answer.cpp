/*
 * Maps each answer to its fixed word.
 */
#include "break_answer.h"

const char* break_answer_word(BreakAnswer answer) {
    switch (answer) {
        case BreakAnswer::Done:
            return "done";
        case BreakAnswer::ScreenOff:
            return "screen-off";
        case BreakAnswer::NoBreak:
            return "no-break";
        case BreakAnswer::NotAtThisLevel:
            return "not-at-this-level";
        case BreakAnswer::NoPostponesLeft:
            return "no-postpones-left";
    }
    // Reached only by a value outside the enum, which reads as no break.
    return "no-break";
}
