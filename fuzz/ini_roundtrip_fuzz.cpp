// Fuzzes the settings reader and writer: any bytes must load without a crash, and what is
// written must read back as the same sections, keys and values in the same order. The same bytes
// as a value: set stores only what reads back the same, and an end message once normalised is
// always stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config_repair.h"
#include "ini_file.h"
#include "settings_form.h"
#include "unicode_text.h"

namespace {

void check_value(const std::string& section, const std::string& key, const std::string& value) {
    IniFile ini;
    ini.parse("[timer]\nsound = 2\nend_message = x\n[s]\nk = x\n");
    if (!ini.set(section, key, value)) return;
    IniFile back;
    back.parse(ini.serialize());
    if (back.get(section, key) != value) std::abort();
}

}  // namespace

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

    const std::string value(reinterpret_cast<const char*>(data), size);
    check_value("s", "k", value);
    check_value("timer", "end_message", value);
    bool invalid = false;
    text::sanitize_utf8(value, &invalid);
    if (!invalid) {
        IniFile ini;
        ini.parse("[timer]\n");
        if (!ini.set("timer", "end_message", normalize_end_message(value))) std::abort();
    }
    return 0;
}
