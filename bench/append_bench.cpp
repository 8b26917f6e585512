// The log append on a full 200-slot config.ini, including the crash-safe write:
//   append_bench DIR COUNT — prints the median and max time of COUNT appends.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config_repair.h"

int main(int argc, char** argv) {
    if (argc != 3 || chdir(argv[1]) != 0) return 2;
    const int count = std::atoi(argv[2]);
    IniFile ini;
    repair_settings(ini);
    const std::string entry = "25分,2026/12/15 09:00:00,2026/12/15 09:25:01";
    for (int i = 0; i < 200; ++i) ini.append_log(entry);  // every slot in use
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!ini.append_log(entry)) return 1;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("append_median_ms=%.3f append_max_ms=%.3f\n", ms[ms.size() / 2], ms.back());
    return 0;
}
