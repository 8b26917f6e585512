// When in the week work happens: the work minutes that fell in each hour of each day of the
// week, by the local clock. A run's minutes are shared between the hours it ran in, in proportion
// to the real time in each, as the day rules share them between days: an hour counts on the
// weekday and at the hour its local clock showed, so the hour repeated when clocks go back holds
// both of its readings, and the hour skipped when they go forward holds nothing that day.
#pragma once

#include <array>
#include <vector>

#include "calendar.h"
#include "finished_run.h"
#include "local_zone.h"

struct WeekHours {
    // minutes[weekday - 1][hour]: Monday first, hours 0..23.
    std::array<std::array<long, 24>, 7> minutes{};

    long at(int iso_weekday, int hour) const { return minutes[iso_weekday - 1][hour]; }
    bool operator==(const WeekHours& o) const { return minutes == o.minutes; }
};

// One part of a run: the local day and hour its minutes fell in.
struct HourPart {
    Date day;
    int hour = 0;
    long minutes = 0;
};

// The run's minutes by local hour, in the order they were spent, hours with no minutes left out;
// the parts add up to the run's minutes. Hours come from zone where it agrees with the offsets
// the run recorded, else from the start's offset (a run recorded in another zone). A run whose
// end is not after its start, or that seems to span more than a week, counts wholly in its
// start's hour.
std::vector<HourPart> minutes_by_hour(const FinishedRun& run, const LocalZone& zone);

// The work (preset 1) of the runs whose minutes fell on the days [first, last].
WeekHours week_hours(const std::vector<FinishedRun>& runs, Date first, Date last,
                     const LocalZone& zone);
