/*
 * Writes an instant as local time: each public function hands its own strftime pattern to one
 * shared helper.
 */
#include "time_text.h"

#include <ctime>

namespace {

std::string format(std::chrono::system_clock::time_point when, const char* pattern) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, n);
}

}  // namespace

std::string local_time_text(std::chrono::system_clock::time_point when) {
    return format(when, "%Y/%m/%d %H:%M:%S");
}

std::string local_time_stamp(std::chrono::system_clock::time_point when) {
    return format(when, "%Y%m%d-%H%M%S");
}

std::string local_iso_time(std::chrono::system_clock::time_point when) {
    // strftime's %z has no colon: +0900.
    std::string text = format(when, "%Y-%m-%dT%H:%M:%S%z");
    // Two from the end lies between the offset's hours and minutes, so +0900 becomes +09:00; the
    // length check keeps size() - 2 from wrapping around on an empty text.
    if (text.size() >= 5) text.insert(text.size() - 2, ":");
    return text;
}

std::string local_clock_time(std::chrono::system_clock::time_point when) {
    return format(when, "%H:%M");
}
