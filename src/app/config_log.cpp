#include "config_log.h"

#include "setting_table.h"

bool ConfigLog::append(const std::string& entry) {
    // The slot the append fills, as the ring names it.
    last_key_ = "log" + settings_.get(setting::kLogNext.section, setting::kLogNext.key);
    return settings_.append_log(entry);
}

bool ConfigLog::replace_last(const std::string& entry) {
    if (last_key_.empty() || !settings_.has(setting::kLogNext.section, last_key_))
        return append(entry);
    return settings_.set(setting::kLogNext.section, last_key_, entry) &&
           settings_.write(settings_.path());
}
