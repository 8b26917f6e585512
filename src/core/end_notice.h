// What happens when a countdown reaches zero, as the settings say at that moment.
#pragma once

#include <string>

#include "ini_file.h"
#include "timer_settings.h"

struct EndNotice {
    EndAction action = EndAction::ShowMessage;
    int sound = 1;  // 1..3, only meaningful when a sound plays
};

EndNotice end_notice_for(const IniFile& ini);

// The file of sound 1..3. The path is built from the number, never from the stored text, so a
// hand-edited value cannot name a file outside sound/; anything else gives sound 1.
std::string sound_path(long sound);

// The built-in warning before an end, and the tick of a clock while work runs.
inline constexpr const char* kWarningSoundPath = "sound/warning.wav";
inline constexpr const char* kTickSoundPath = "sound/tick.wav";
