#include "local_zone.h"

#include <ctime>

namespace {

// Far enough on each side of any local time to see the offsets before and after a change of
// clocks near it (offsets lie within ±14 hours; changes are months apart).
constexpr std::int64_t kAround = 26 * 3600;

}  // namespace

LocalZone::LocalZone() { ::tzset(); }

std::int32_t LocalZone::offset_at(std::int64_t utc) const {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

Instant LocalZone::at(std::chrono::system_clock::time_point when) const {
    // to_time_t, as the log's texts are made with: the same second for both.
    return at(static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(when)));
}

std::vector<std::int64_t> LocalZone::readings(std::int64_t local) const {
    std::vector<std::int64_t> found;
    for (const std::int64_t probe : {local - kAround, local, local + kAround}) {
        const std::int64_t candidate = local - offset_at(probe);
        if (candidate + offset_at(candidate) != local) continue;
        bool known = false;
        for (const std::int64_t f : found) known = known || f == candidate;
        if (!known) found.push_back(candidate);
    }
    if (found.size() == 2 && found[1] < found[0]) std::swap(found[0], found[1]);
    return found;
}

std::int64_t LocalZone::instant_of(std::int64_t local,
                                   std::optional<std::int64_t> not_before) const {
    const std::vector<std::int64_t> found = readings(local);
    if (found.empty()) return local - offset_at(local - kAround);
    if (found.size() > 1 && not_before && found.front() < *not_before &&
        found.back() >= *not_before)
        return found.back();
    return found.front();
}

std::int64_t LocalZone::day_start_between(Date day, std::int64_t after, std::int64_t until) const {
    // Bisection: the local date is before day at after and day or later at until.
    std::int64_t lo = after;
    std::int64_t hi = until;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (at(mid).date() >= day) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}
