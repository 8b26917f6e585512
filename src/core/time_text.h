#pragma once

#include <chrono>
#include <string>

// Local wall-clock time as "%Y/%m/%d %H:%M:%S", the form log entries carry.
std::string local_time_text(std::chrono::system_clock::time_point when);

// Local time as "%Y%m%d-%H%M%S", for naming files.
std::string local_time_stamp(std::chrono::system_clock::time_point when);
