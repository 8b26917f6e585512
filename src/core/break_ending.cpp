/*
 * Maps each ending to its word; a value outside the enum gives an empty one.
 */
#include "break_ending.h"

const char* break_ending_word(BreakEnding ending) {
    switch (ending) {
        case BreakEnding::Whole:
            return "taken";
        case BreakEnding::Skipped:
            return "skipped";
        case BreakEnding::EmergencyExit:
            return "emergency-exit";
    }
    return "";
}
