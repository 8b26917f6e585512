// The session's one wake-up: the clock wakes it once, at the earliest instant anything waits
// for, and it looks at all of them then.
#include "timer_session.h"
#include "timer_settings.h"
#include "working_hours.h"

namespace {

void keep_earliest(std::optional<SessionClock::WallClock::time_point>& earliest,
                   std::optional<SessionClock::WallClock::time_point> at) {
    if (at && (!earliest || *at < *earliest)) earliest = at;
}

}  // namespace

void TimerSession::arrange_wake_up(WallClock::time_point now) {
    std::optional<WallClock::time_point> at = cycle_.fresh_start_at(now);
    keep_earliest(at, paused_until_);
    keep_earliest(at, WorkingHours(working_week(settings_)).next_change(now));
    clock_.wake_at(at, [this] { woken(); });
}

void TimerSession::woken() {
    // A wake-up may come late (the machine slept through it): whatever fell due meanwhile is
    // done now.
    if (paused_until_ && *paused_until_ <= clock_.now()) end_pause_for_a_while(true);
    // Working hours may have begun or ended: the user's absence counts only within them.
    follow_presence();
    next_period_may_have_changed();
}
