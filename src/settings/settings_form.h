// What the settings window edits, as plain values: read from and stored into the settings
// object, and validated, without any window involved.
#pragma once

#include <string>

#include "ini_file.h"

struct SettingsForm {
    std::string time1, time2, time3;  // preset minutes, as typed
    std::string log_max;              // as typed
    int end_type_choice = 0;          // 0: play a sound, 1: show the message
    int sound_choice = 0;             // 0..2: sound1..sound3
    std::string end_message;
    bool alt = false, ctrl = false, shift = false, windows = false;
};

// The form as the settings object holds it. A stored end_type or sound outside the choices
// selects the first choice.
SettingsForm read_form(const IniFile& ini);

// The error lines, each ending in a line feed, in the order the fields appear; empty when valid.
std::string validate_form(const SettingsForm& form);

// Sets every value of the form; the sections exist in any repaired settings object.
void store_form(IniFile& ini, const SettingsForm& form);
