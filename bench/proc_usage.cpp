/*
 * Takes snapshots of per-thread counters from /proc and subtracts one from another. The counters
 * are running totals, so a single reading says little: callers take one before and one after a
 * stretch of work and pass both, earlier first, for the same pid.
 */
#include "proc_usage.h"

#include <dirent.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

long long status_value(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Matching at position 0 keeps "voluntary_ctxt_switches" from also matching the
        // "nonvoluntary_ctxt_switches" line; stoll skips the whitespace after the colon.
        if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
    }
    return 0;
}

}  // namespace

ProcessUsage read_usage(pid_t pid) {
    ProcessUsage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(tasks.c_str()), closedir);
    // A process that is already gone gives an empty map, not an error.
    if (!dir) return usage;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        ThreadUsage thread;
        // Only the first field of schedstat, the time on a CPU, is read.
        std::ifstream(task + "/schedstat") >> thread.cpu_ns;
        thread.voluntary = status_value(task + "/status", "voluntary_ctxt_switches");
        thread.involuntary = status_value(task + "/status", "nonvoluntary_ctxt_switches");
        usage[static_cast<pid_t>(std::stol(entry->d_name))] = thread;
    }
    return usage;
}

UsageDelta usage_between(pid_t pid, const ProcessUsage& before, const ProcessUsage& after) {
    UsageDelta delta;
    long long cpu_ns = 0;
    for (const auto& [tid, now] : after) {
        ThreadUsage then;
        if (const auto found = before.find(tid); found != before.end()) then = found->second;
        cpu_ns += now.cpu_ns - then.cpu_ns;
        const long long switches =
            (now.voluntary - then.voluntary) + (now.involuntary - then.involuntary);
        delta.wakeups += switches;
        // On Linux the main thread's id equals the process id.
        if (tid == pid) delta.main_wakeups = switches;
    }
    for (const auto& [tid, then] : before) {
        if (after.count(tid) == 0) ++delta.threads_lost;
    }
    delta.cpu_ms = static_cast<double>(cpu_ns) / 1e6;
    return delta;
}
