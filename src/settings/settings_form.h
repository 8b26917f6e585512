// What the settings window edits, as plain values: read from and stored into the settings
// object, and validated, without any window involved.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ini_file.h"
#include "timer_settings.h"
#include "translatable.h"

struct SettingsForm {
    std::array<std::string, kPresetCount> preset_minutes;  // presets 1..3, as typed
    std::string log_size;                                  // as typed
    EndAction end_action = EndAction::PlaySound;
    int sound = 1;  // 1..3: sound/sound1.wav .. sound/sound3.wav
    std::string end_message;
    unsigned modifiers = 0;  // hotkey::Modifier bits
    // The [cycle] section.
    std::string long_break_every;  // as typed
    bool auto_start_breaks = false;
    bool auto_start_work = false;
    bool pause_on_lock = false;
    bool notify = true;
    // [ui] language: "auto", "ja" or "en"; applied at the next start.
    std::string language = "auto";
};

// The form as the settings object holds it. A stored end_type or sound outside the choices
// selects the first choice.
SettingsForm read_form(const IniFile& ini);

// The error lines, each ending in a line feed, in the order the fields appear; empty when valid.
// In the source language unless texts translate them.
std::string validate_form(const SettingsForm& form, const Translator& texts = source_texts());

// The end message as it is kept: a message is one line in the file, and white space at its ends
// would not survive it, so every line break (LF, CR, CRLF as one, U+2028, U+2029, U+0085) becomes
// one space and white space at both ends is removed. Applied before validating and storing, so
// that a saved message always reads back as shown.
std::string normalize_end_message(std::string_view message);

// Sets every value of the form, or, when any value could not be stored as it is (see
// IniFile::set) or a section is missing, none of them. Returns whether it stored.
bool store_form(IniFile& ini, const SettingsForm& form);
