#include "working_hours.h"

#include "local_clock.h"

namespace {

constexpr int kDays = 7;

}  // namespace

WorkingHours::WorkingHours(WeekRanges week) : week_(std::move(week)) {
    for (const auto& day : week_) {
        if (day && !day->empty()) set_ = true;
    }
}

bool WorkingHours::within(Instant when) const {
    if (!set_) return true;
    const LocalDayTime now = local_day_time(when);
    const auto& today = week_[now.weekday];
    if (!today) return true;
    for (const DayRange& range : *today) {
        if (range.start <= now.minute && now.minute < range.end) return true;
    }
    // The ranges of yesterday that reach past midnight.
    if (const auto& yesterday = week_[(now.weekday + kDays - 1) % kDays]) {
        for (const DayRange& range : *yesterday) {
            if (now.minute + kMinutesPerDay < range.end) return true;
        }
    }
    return false;
}

std::optional<WorkingHours::Instant> WorkingHours::next_change(Instant when) const {
    if (!set_) return std::nullopt;
    const int weekday = local_day_time(when).weekday;
    std::optional<Instant> next;
    const auto consider = [&](int days, int minute) {
        // An end of 24:00 or later is a time of a later day.
        for (const Instant at :
             local_readings(when, days + minute / kMinutesPerDay, minute % kMinutesPerDay)) {
            if (at > when && (!next || at < *next)) next = at;
        }
    };
    // From yesterday, whose ranges may reach into today, to a week ahead; a day's instants are
    // all before those of the day after next, so the search ends a day after the first found.
    std::optional<int> first_found;
    for (int days = -1; days <= kDays; ++days) {
        if (first_found && days > *first_found + 1) break;
        if (next && !first_found) first_found = days - 1;
        // Midnight too: a day whose row cannot be read begins and ends there.
        consider(days, 0);
        const auto& day = week_[(weekday + days + kDays) % kDays];
        if (!day) continue;
        for (const DayRange& range : *day) {
            consider(days, range.start);
            consider(days, range.end);
        }
    }
    return next;
}
