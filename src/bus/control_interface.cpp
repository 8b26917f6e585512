/*
 * Turns a folder into a bus name by hashing its path, and maps break refusals to D-Bus error names
 * and back. One table serves both directions, so a refusal sent by name comes back as the same
 * reason. The path is hashed byte by byte as spelled, so both sides must pass the same text.
 */
#include "control_interface.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>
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

namespace {

constexpr std::pair<BreakAnswer, const char*> kBreakRefusals[] = {
    {BreakAnswer::ScreenOff, "org.wbtimer.timer.BreakScreenOff"},
    {BreakAnswer::NoBreak, "org.wbtimer.timer.NoBreak"},
    {BreakAnswer::NotAtThisLevel, "org.wbtimer.timer.NotAtThisLevel"},
    {BreakAnswer::NoPostponesLeft, "org.wbtimer.timer.NoPostponesLeft"},
};

}  // namespace

const char* break_refusal_error(BreakAnswer answer) {
    for (const auto& [refusal, error] : kBreakRefusals) {
        if (refusal == answer) return error;
    }
    // An answer without a row, such as Done, gets the name for NoBreak, the second row: the order
    // of the table matters here.
    return kBreakRefusals[1].second;
}

std::optional<BreakAnswer> break_refusal_of(const std::string& error) {
    for (const auto& [refusal, name] : kBreakRefusals) {
        if (error == name) return refusal;
    }
    return std::nullopt;
}

std::string current_folder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Any failure is retried with twice the room, until 2 MiB has failed too.
        if (buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace control
