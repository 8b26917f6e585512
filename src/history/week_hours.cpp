#include "week_hours.h"

#include <algorithm>

namespace {

constexpr std::int64_t kHour = 3600;
// As the day rules: beyond a week the clock must have been changed while it ran.
constexpr std::int64_t kLongestSpread = 7 * Date::kSecondsPerDay;

// The offset at utc: the zone's where it agrees with the run, else the start's all along.
struct Offsets {
    const LocalZone& zone;
    bool zone_agrees;
    std::int32_t fixed;

    std::int32_t at(std::int64_t utc) const { return zone_agrees ? zone.offset_at(utc) : fixed; }
};

// The instant in (after, until] where the local hour after's falls in ends: the next whole hour
// on the clock, or sooner where the clocks are changed in between (the change's own instant).
std::int64_t hour_end(const Offsets& offsets, std::int64_t after, std::int64_t until) {
    const std::int32_t offset = offsets.at(after);
    const std::int64_t local = after + offset;
    const std::int64_t next = std::min(until, (floor_div(local, kHour) + 1) * kHour - offset);
    if (offsets.at(next) == offset) return next;
    // Bisection for the change: the offset is after's at lo and another at hi.
    std::int64_t lo = after;
    std::int64_t hi = next;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (offsets.at(mid) == offset ? lo : hi) = mid;
    }
    return hi;
}

}  // namespace

std::vector<HourPart> minutes_by_hour(const FinishedRun& run, const LocalZone& zone) {
    const std::int64_t span = run.end.utc - run.start.utc;
    const auto hour_of = [](std::int64_t local) {
        return static_cast<int>((local - Date::of_local_seconds(local).local_midnight()) / kHour);
    };
    if (span <= 0 || span > kLongestSpread) {
        if (run.minutes == 0) return {};
        return {{run.start.date(), hour_of(run.start.local()), run.minutes}};
    }
    const Offsets offsets{zone,
                          zone.offset_at(run.start.utc) == run.start.offset &&
                              zone.offset_at(run.end.utc) == run.end.offset,
                          run.start.offset};
    // Rounding the running sum rather than each part keeps the parts adding up to the whole.
    const auto share = [&](std::int64_t elapsed) {
        return static_cast<long>((2 * run.minutes * elapsed + span) / (2 * span));
    };
    std::vector<HourPart> parts;
    long given = 0;
    for (std::int64_t at = run.start.utc; at < run.end.utc;) {
        const std::int64_t next = hour_end(offsets, at, run.end.utc);
        const long upto = share(next - run.start.utc);
        const std::int64_t local = at + offsets.at(at);
        if (upto > given) {
            // Hours that the clock shows twice are one hour of the day, as the clock shows it.
            if (!parts.empty() && parts.back().day == Date::of_local_seconds(local) &&
                parts.back().hour == hour_of(local)) {
                parts.back().minutes += upto - given;
            } else {
                parts.push_back({Date::of_local_seconds(local), hour_of(local), upto - given});
            }
        }
        given = upto;
        at = next;
    }
    return parts;
}

WeekHours week_hours(const std::vector<FinishedRun>& runs, Date first, Date last,
                     const LocalZone& zone) {
    WeekHours hours;
    for (const FinishedRun& run : runs) {
        if (!run.preset || !facts_of(*run.preset).work) continue;
        for (const HourPart& part : minutes_by_hour(run, zone)) {
            if (part.day < first || last < part.day) continue;
            hours.minutes[part.day.iso_weekday() - 1][part.hour] += part.minutes;
        }
    }
    return hours;
}
