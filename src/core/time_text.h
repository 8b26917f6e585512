#pragma once

#include <chrono>
#include <string>

// Local wall-clock time as "%Y/%m/%d %H:%M:%S", the form log entries carry.
std::string local_time_text(std::chrono::system_clock::time_point when);

// Local time as "%Y%m%d-%H%M%S", for naming files.
std::string local_time_stamp(std::chrono::system_clock::time_point when);

// Local time in ISO 8601 with its offset from UTC, "2026-12-15T09:00:00+09:00", as scripts and
// the history's CSV read it.
std::string local_iso_time(std::chrono::system_clock::time_point when);

// Local time as "%H:%M", as the user reads a time of day.
std::string local_clock_time(std::chrono::system_clock::time_point when);
