// Loading and repairing large hostile files: the time must grow linearly with the size.
//   load_bench — prints the time to load and repair 1 MB and 10 MB files of long lines and of
//   many sections.
#include <chrono>
#include <cstdio>
#include <string>

#include "config_repair.h"

namespace {

double load_ms(const std::string& contents) {
    const auto start = std::chrono::steady_clock::now();
    IniFile ini;
    ini.parse(contents);
    repair_settings(ini);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string sections(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "[s" + std::to_string(i) + "]\nk = v\n";
    return text;
}

std::string long_line(std::size_t bytes) { return "[timer]\nend_message = " + std::string(bytes, 'x') + "\n"; }

}  // namespace

int main() {
    const std::size_t mb = 1024 * 1024;
    std::printf("sections_1mb_ms=%.1f sections_10mb_ms=%.1f line_1mb_ms=%.1f line_10mb_ms=%.1f\n",
                load_ms(sections(mb)), load_ms(sections(10 * mb)), load_ms(long_line(mb)),
                load_ms(long_line(10 * mb)));
    return 0;
}
