// The session's port to the rolling log (RunLog): the ring in the settings object, written to
// config.ini with every entry.
#pragma once

#include <string>

#include "ini_file.h"
#include "session_ports.h"

class ConfigLog : public RunLog {
public:
    // settings must outlive the log.
    explicit ConfigLog(IniFile& settings) : settings_(settings) {}
    bool append(const PeriodRun& run) override;
    bool replace_last(const PeriodRun& run) override;

private:
    IniFile& settings_;
    std::string last_key_;  // the slot appended to last
};
