/*
 * Formats a finished run as one log line; pauses widen its times, not its minutes.
 */
#include "session_ports.h"

#include "time_text.h"

std::string log_entry(const CompletedRun& run) {
    return std::to_string(run.minutes) + "分," + local_time_text(run.start) + "," +
           local_time_text(run.end);
}
