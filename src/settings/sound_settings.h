// The [sound] section, read: the volume of the end's sound and of the warning, the user's own file
// for each end, the warning before an end and the tick while work runs. And the rule a chosen
// file's name must follow to be kept in config.ini.
#pragma once

#include <string>

#include "ini_file.h"
#include "preset.h"

struct SoundSettings {
    int volume = 100;            // 0..100 for the end's sound and the warning
    std::string work_end_file;   // the user's own sound at the end of work; empty: the built-in
    std::string break_end_file;  // the same at the end of a break
    long warning_seconds = 0;    // the warning this long before an end; 0: none
    bool tick = false;           // the tick of a clock while work runs
    int tick_volume = 30;        // 0..100

    // The user's file for the end of a period of this preset; empty for the built-in sound.
    const std::string& end_file(Preset ended) const {
        return ended == Preset::Work ? work_end_file : break_end_file;
    }
};

// A number outside its row's range (a hand-edited file) reads as the row's default.
SoundSettings sound_settings(const IniFile& ini);

// Whether config.ini can hold this file name as it is (see IniFile::set): one with a line break,
// say, cannot be chosen.
bool sound_file_storable(const std::string& path);
