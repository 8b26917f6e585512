/*
 * Builds a SoundSettings from the settings object, bringing both volumes and the warning time into
 * their rows' ranges, and tests whether a file name can be stored.
 */
#include "sound_settings.h"

#include "timer_settings.h"

namespace {

// read_number already covers text that is no number; this adds the range check. The fallback is
// dereferenced unchecked, so it must parse as a number.
long in_range(const IniFile& ini, const Setting& row) {
    const long value = read_number(ini, row);
    return value >= row.min && value <= row.max ? value : *number(row.fallback);
}

}  // namespace

SoundSettings sound_settings(const IniFile& ini) {
    SoundSettings read;
    read.volume = static_cast<int>(in_range(ini, setting::kVolume));
    read.work_end_file = stored_text(ini, setting::kWorkEndFile);
    read.break_end_file = stored_text(ini, setting::kBreakEndFile);
    read.warning_seconds = in_range(ini, setting::kWarningSeconds);
    read.tick = read_flag(ini, setting::kTick);
    read.tick_volume = static_cast<int>(in_range(ini, setting::kTickVolume));
    return read;
}

// The trial runs on a scratch IniFile given just this section, so the user's settings are neither
// needed nor touched.
bool sound_file_storable(const std::string& path) {
    IniFile file;
    file.add_section(setting::kWorkEndFile.section);
    return file.storable(setting::kWorkEndFile.section, setting::kWorkEndFile.key, path);
}
