// One finished run as the history keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "local_zone.h"
#include "started_by.h"

// Which preset a run was: work, or one of the two breaks. Unknown for runs taken over from the
// log whose minutes fit no single preset; they are never counted as work or as a break.
enum class Preset {
    Unknown = 0,
    Work = 1,
    ShortBreak = 2,
    LongBreak = 3,
};

struct FinishedRun {
    std::int64_t id = 0;  // given by the history; ignored when recording
    Instant start;
    Instant end;
    long minutes = 0;  // as logged: the preset's minutes, whatever pauses made the run last
    Preset preset = Preset::Unknown;
    StartedBy started_by = StartedBy::Unknown;

    bool operator==(const FinishedRun& o) const {
        return id == o.id && start == o.start && end == o.end && minutes == o.minutes &&
               preset == o.preset && started_by == o.started_by;
    }
};

// The minutes each preset is set to now (work, short break, long break); nothing for a value
// that does not read as a number.
using PresetMinutes = std::array<std::optional<long>, 3>;

// The largest number of minutes a run may carry: far above any preset (60), small enough that no
// sum over years of runs comes near overflowing.
inline constexpr long kMaxRunMinutes = 100000;
