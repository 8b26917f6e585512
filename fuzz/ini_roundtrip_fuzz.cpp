// Fuzzes the settings reader and writer: any bytes must load without a crash, and what is
// written must read back as the same sections, keys and values in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config_repair.h"
#include "ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile first;
    first.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    IniFile second;
    second.parse(first.serialize());
    if (first.sections().size() != second.sections().size()) std::abort();
    for (std::size_t i = 0; i < first.sections().size(); ++i) {
        const auto& a = first.sections()[i];
        const auto& b = second.sections()[i];
        if (a.name != b.name || a.entries != b.entries) std::abort();
    }
    // Whatever was read, repair gives settings the timer can run on, and the listing works.
    repair_settings(second);
    (void)second.list_log();
    if (!number(second.get("timer_log", "max")) || !number(second.get("timer_log", "current"))) {
        std::abort();
    }
    return 0;
}
