// The entries of the rolling log in config.ini ("25分,2026/12/15 09:00:00,2026/12/15 09:25:01")
// read back as runs, so that the history can take over what the log holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finished_run.h"
#include "ini_file.h"
#include "local_zone.h"

struct RingEntry {
    long minutes = 0;
    std::int64_t start_local = 0;  // seconds since 1970-01-01 00:00 on the local clock
    std::int64_t end_local = 0;
};

// Exactly the form the timer writes: ASCII minutes without leading zeros (0 alone allowed) up to
// kMaxRunMinutes, "分", and two times "%Y/%m/%d %H:%M:%S" that name real dates. Anything else
// (a hand edit, a foreign line) gives nothing.
std::optional<RingEntry> parse_ring_entry(std::string_view text);

// The preset whose minutes are these, when exactly one is.
std::optional<Preset> preset_for_minutes(long minutes, const PresetMinutes& presets);

// The run an entry stands for, its times read in zone (see LocalZone::instant_of: the end is
// never read as before the start when another reading allows).
FinishedRun run_from_ring_entry(const RingEntry& entry, const PresetMinutes& presets,
                                const LocalZone& zone);

// The minutes each preset of these settings is set to.
PresetMinutes preset_minutes_of(const IniFile& settings);

// The log's runs by their local start and end, as the log shows them: what names a run in both
// the log and the history. Equal entries (clocks set back) stay apart, in the log's order.
using LogRuns = std::map<std::pair<std::int64_t, std::int64_t>, std::vector<FinishedRun>>;
struct ReadLog {
    LogRuns runs;
    int unreadable = 0;  // entries not in the form the timer writes, left out
};
ReadLog read_log(const std::vector<std::string>& entries, const PresetMinutes& presets,
                 const LocalZone& zone);
