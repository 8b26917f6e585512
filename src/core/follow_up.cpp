#include "follow_up.h"

FollowUp follow_up_for(const CycleSettings& settings, Preset next, bool session_locked,
                       bool wait_for_input) {
    const bool automatic =
        next == Preset::Work ? settings.auto_start_work : settings.auto_start_breaks;
    if (!automatic) return FollowUp::None;
    // An empty desk must not run up work periods, nor a break nobody takes.
    if (settings.pause_on_lock && session_locked) return FollowUp::AfterUnlock;
    if (wait_for_input && next == Preset::Work) return FollowUp::AtInput;
    return FollowUp::StartsNow;
}

bool pauses_while_locked(const CycleSettings& settings, Preset running) {
    return settings.pause_on_lock && running == Preset::Work;
}
