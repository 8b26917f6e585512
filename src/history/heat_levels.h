// How much a day (or an hour) of work is, as one of a few shades: none, then four levels chosen
// from the user's own figures, so that half an hour a day and six hours a day both show which of
// their days were the fuller ones.
#pragma once

#include <array>
#include <vector>

struct HeatLevels {
    static constexpr int kLevels = 5;  // none, then 1..4

    // Where levels 1..4 begin: the least of the figures with work, then its quartiles. A figure
    // at or above an edge is of that level or higher, so that equal figures share a level and
    // the largest is always the highest.
    std::array<long, kLevels - 1> edges{};
    bool any = false;  // whether any figure held work

    // 0 for none (or no figures), else 1..4.
    int level_of(long minutes) const;
};

// The levels of these figures (minutes; those at zero or below are no work and choose nothing).
HeatLevels heat_levels(std::vector<long> figures);
