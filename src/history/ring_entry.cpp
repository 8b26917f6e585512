/*
 * Turns the text entries of the rolling log back into finished runs. read_log takes each entry
 * through parse_ring_entry, which accepts one strict form and yields minutes and two local times,
 * then through run_from_ring_entry, which uses the zone and the preset minutes to settle the
 * instants and the preset. An entry that fails the check is counted and skipped, so it does not
 * cost the others. No state is kept between calls.
 */
#include "ring_entry.h"

#include "calendar.h"

namespace {

constexpr std::string_view kMinuteSign = "分";

// Reads exactly count ASCII digits at text[at...].
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int days_in_month(int year, int month) {
    return static_cast<int>(Date::from_ymd(year, month, 1).plus_months(1).days() -
                            Date::from_ymd(year, month, 1).days());
}

// "2026/12/15 09:00:00" as seconds on the local clock.
std::optional<std::int64_t> local_time(std::string_view text) {
    if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested before days_in_month needs it: the chain stops at the first failure.
    if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return Date::from_ymd(*year, *month, *day).local_midnight() + *hour * 3600 + *minute * 60 +
           *second;
}

}  // namespace

std::optional<RingEntry> parse_ring_entry(std::string_view text) {
    const std::size_t sign = text.find(kMinuteSign);
    // The byte position of the sign is also the number of digits before it: one to six, so the
    // value stays well within an int.
    if (sign == std::string_view::npos || sign == 0 || sign > 6) return std::nullopt;
    if (text[0] == '0' && sign > 1) return std::nullopt;
    const auto minutes = digits(text, 0, sign);
    if (!minutes || *minutes > kMaxRunMinutes) return std::nullopt;

    const std::string_view times = text.substr(sign + kMinuteSign.size());
    if (times.size() != 1 + 19 + 1 + 19 || times[0] != ',' || times[20] != ',') return std::nullopt;
    const auto start = local_time(times.substr(1, 19));
    const auto end = local_time(times.substr(21, 19));
    if (!start || !end) return std::nullopt;
    return RingEntry{*minutes, *start, *end};
}

std::optional<Preset> preset_for_minutes(long minutes, const PresetMinutes& presets) {
    std::optional<Preset> found;
    int matches = 0;
    for (const Preset preset : kPresets) {
        if (presets[preset_index(preset)] == minutes) {
            found = preset;
            ++matches;
        }
    }
    // If two presets are both set to 25 minutes, a run of 25 could be either, so it gets none.
    return matches == 1 ? found : std::nullopt;
}

FinishedRun run_from_ring_entry(const RingEntry& entry, const PresetMinutes& presets,
                                const LocalZone& zone) {
    // The offset is whatever makes the instant show the entry's own text, also in a skipped
    // hour: the history finds the entry again by its local times at every later start.
    const auto instant = [](std::int64_t utc, std::int64_t local) {
        // For 02:30 in New York's skipped hour, instant_of gives 07:30 UTC, where the zone's own
        // offset is -4 hours; the -5 hours stored here make local() return 02:30 again.
        return Instant{utc, static_cast<std::int32_t>(local - utc)};
    };
    FinishedRun run;
    run.start = instant(zone.instant_of(entry.start_local), entry.start_local);
    // The start must be settled first, as it decides between two readings of the end. When clocks
    // go back in New York, a run from 01:50 to 01:15 starts at 05:50 UTC; its end could be 05:15
    // or 06:15 UTC, and the later one is taken.
    run.end = instant(zone.instant_of(entry.end_local, run.start.utc), entry.end_local);
    run.minutes = entry.minutes;
    run.preset = preset_for_minutes(entry.minutes, presets);
    run.started_by = StartedBy::Unknown;
    return run;
}

PresetMinutes preset_minutes_of(const IniFile& settings) {
    PresetMinutes presets;
    for (const Preset preset : kPresets)
        presets[preset_index(preset)] = preset_minutes(settings, preset);
    return presets;
}

ReadLog read_log(const std::vector<std::string>& entries, const PresetMinutes& presets,
                 const LocalZone& zone) {
    ReadLog log;
    for (const std::string& text : entries) {
        const auto entry = parse_ring_entry(text);
        if (!entry) {
            ++log.unreadable;
            continue;
        }
        // The key is taken from the entry's own local times, which the run's start and end also
        // give back through local().
        log.runs[{entry->start_local, entry->end_local}].push_back(
            run_from_ring_entry(*entry, presets, zone));
    }
    return log;
}
