#include "heat_levels.h"

#include <algorithm>

int HeatLevels::level_of(long minutes) const {
    if (!any || minutes <= 0) return 0;
    int level = 1;
    for (int k = 1; k < kLevels - 1; ++k) {
        if (minutes >= edges[k]) level = k + 1;
    }
    return level;
}

HeatLevels heat_levels(std::vector<long> figures) {
    figures.erase(std::remove_if(figures.begin(), figures.end(), [](long m) { return m <= 0; }),
                  figures.end());
    HeatLevels levels;
    if (figures.empty()) return levels;
    std::sort(figures.begin(), figures.end());
    levels.any = true;
    const std::size_t n = figures.size();
    levels.edges[0] = figures.front();
    // Edge k is the figure a k-th quarter of the way up, rounded up: four figures fall one a
    // level, and a lone figure (or all alike) takes the highest.
    for (std::size_t k = 1; k < HeatLevels::kLevels - 1; ++k)
        levels.edges[k] = figures[std::min(n - 1, (k * n + 3) / 4)];
    return levels;
}
