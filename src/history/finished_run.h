// One finished run as the history keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "break_ending.h"
#include "cut_short.h"
#include "local_zone.h"
#include "preset.h"
#include "started_by.h"

struct FinishedRun {
    std::int64_t id = 0;  // given by the history; ignored when recording
    Instant start;
    Instant end;
    long minutes = 0;  // as logged: the preset's minutes, whatever pauses made the run last
    // Nothing for a run taken over from the log whose minutes fit no single preset: it is never
    // counted as work or as a break until the user says what it was.
    std::optional<Preset> preset;
    StartedBy started_by = StartedBy::Unknown;
    // What the run was for (task_text.h); empty for none, as every run recorded before there
    // were tasks and every break.
    std::string task{};
    // A break: how it ended. Work and every run recorded before there was a break screen: whole.
    BreakEnding ending = BreakEnding::Whole;
    // Work: how many times its break was postponed while it went on as this one run.
    int postponed = 0;
    // A run stopped before its end (the history's cut_short_runs): its minutes are those it
    // really counted, and it is never counted as a finished run.
    CutShort cut_short = CutShort::None;

    bool operator==(const FinishedRun& o) const {
        return id == o.id && start == o.start && end == o.end && minutes == o.minutes &&
               preset == o.preset && started_by == o.started_by && task == o.task &&
               ending == o.ending && postponed == o.postponed && cut_short == o.cut_short;
    }
};

// The minutes each preset is set to now, in the presets' order; nothing for a value that does
// not read as a number.
using PresetMinutes = std::array<std::optional<long>, kPresetCount>;

// The largest number of minutes a run may carry: far above any preset (60), small enough that no
// sum over years of runs comes near overflowing.
inline constexpr long kMaxRunMinutes = 100000;
// The most postpones a run may carry: far above what the settings allow in a row (9) or a day of
// gentle postpones, small enough for any sum.
inline constexpr int kMaxPostpones = 10000;
