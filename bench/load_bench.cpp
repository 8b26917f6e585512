// Loading and repairing a large hostile file, in a fresh process each time (as at start-up):
//   load_bench sections|line MEGABYTES — prints the time to parse and repair such a file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config_repair.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string kind = argv[1];
    const std::size_t bytes = std::strtoul(argv[2], nullptr, 10) * 1024 * 1024;
    std::string contents;
    if (kind == "sections") {
        for (int i = 0; contents.size() < bytes; ++i)
            contents += "[s" + std::to_string(i) + "]\nk = v\n";
    } else {
        contents = "[timer]\nend_message = " + std::string(bytes, 'x') + "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    IniFile ini;
    ini.parse(contents);
    repair_settings(ini);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s_%smb_ms=%.1f\n", kind.c_str(), argv[2], ms);
    return 0;
}
