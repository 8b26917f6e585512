/*
 * Maps each pause reason to a fixed, untranslated word.
 */
#include "session_observer.h"

const char* pause_reason_word(PauseReason reason) {
    switch (reason) {
        case PauseReason::User:
            return "user";
        case PauseReason::Lock:
            return "lock";
        case PauseReason::Idle:
            return "idle";
        case PauseReason::None:
            break;
    }
    // None, or a value outside the enumeration, ends up here.
    return "";
}
