// The user's working hours: outside them nothing starts by itself and the user's absence is
// not counted, since nobody is expected at the desk; a period that runs as they end finishes as
// it would.
#include "timer_session.h"
#include "timer_settings.h"
#include "working_hours.h"

bool TimerSession::within_working_hours() const { return within_working_hours_at(clock_.now()); }

bool TimerSession::within_working_hours_at(WallClock::time_point when) const {
    // Read when asked, as the session reads its settings: a save takes effect at once.
    return WorkingHours(working_week(settings_)).within(when);
}
