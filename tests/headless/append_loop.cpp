// Starts on config.ini as the program does, then appends numbered log entries through the real
// settings object as fast as it can until it is killed. Entry n ends in ",n". Writes one byte to
// standard output once started, so that a slow start (a sanitizer build) does not eat the time
// the test gives it before the kill.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "config_repair.h"

int main() {
    ConfigStartup startup = prepare_config("config.ini", "stamp");
    IniFile& ini = startup.ini;
    long n = 0;
    for (const auto& section : ini.sections()) {
        if (section.name != "timer_log") continue;
        for (const auto& [key, value] : section.entries) {
            if (key.rfind("log", 0) == 0)
                n = std::max(n, std::stol(value.substr(value.rfind(',') + 1)));
        }
    }
    (void)!::write(1, "r", 1);
    for (;;) ini.append_log("25分,2026/12/15 09:00:00," + std::to_string(++n));
}
