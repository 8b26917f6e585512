/*
 * Stores runs as log entries in the settings, remembering the slot last filled so that a
 * replacement can overwrite it.
 */
#include "config_log.h"

#include "setting_table.h"

bool ConfigLog::append(const PeriodRun& run) {
    // The slot the append fills, as the ring names it.
    last_key_ = "log" + settings_.get(setting::kLogNext.section, setting::kLogNext.key);
    return settings_.append_log(log_entry(run));
}

bool ConfigLog::replace_last(const PeriodRun& run) {
    // Before this object's first append, or once the slot is gone, the run becomes a new entry.
    if (last_key_.empty() || !settings_.has(setting::kLogNext.section, last_key_))
        return append(run);
    return settings_.set(setting::kLogNext.section, last_key_, log_entry(run)) &&
           settings_.write(settings_.path());
}
