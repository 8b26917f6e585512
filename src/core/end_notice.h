// What happens when a countdown reaches zero, as the settings say at that moment.
#pragma once

#include <optional>
#include <string>

#include "ini_file.h"

struct EndNotice {
    bool play_sound = false;
    int sound = 1;  // 1..3, only meaningful with play_sound
};

EndNotice end_notice_for(const IniFile& ini);

// The file of sound 1..3. The path is built from the number, never from the stored text, so a
// hand-edited value cannot name a file outside sound/; anything else gives sound 1.
std::string sound_path(long sound);

// The minutes of preset 1..3; nothing when the stored text is not a number.
std::optional<long> preset_minutes(const IniFile& ini, int preset);
