#include "control_interface.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace control {

std::string bus_name_for(const std::string& folder) {
    // FNV-1a: stable across builds and versions, so every copy agrees on the name.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : folder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "org.wbtimer.timer.f%016llx",
                  static_cast<unsigned long long>(hash));
    return name;
}

std::string current_folder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace control
