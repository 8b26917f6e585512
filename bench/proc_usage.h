// CPU time and context switches of every thread of a process, read from /proc.
#pragma once

#include <sys/types.h>

#include <map>

struct ThreadUsage {
    long long cpu_ns = 0;  // time on a CPU, from schedstat: nanoseconds, not clock ticks
    long long voluntary = 0;
    long long involuntary = 0;
};

// By thread id, for the threads alive at the moment of reading.
using ProcessUsage = std::map<pid_t, ThreadUsage>;

ProcessUsage read_usage(pid_t pid);

struct UsageDelta {
    double cpu_ms = 0;
    long long wakeups = 0;       // voluntary plus involuntary switches, every thread
    long long main_wakeups = 0;  // those of the main thread alone
    int threads_lost = 0;        // threads that ended in between: their share is not counted
};

// What the threads of process pid used between two readings; a thread started in between counts
// from zero.
UsageDelta usage_between(pid_t pid, const ProcessUsage& before, const ProcessUsage& after);
