// What the settings window edits, as plain values: every row of setting_table.h that the window
// edits, read from and stored into the settings object, and validated, without any window
// involved. A new row needs nothing here.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "ini_file.h"
#include "setting_table.h"
#include "translatable.h"

class SettingsForm {
public:
    // A row's text as the window shows it: numbers as typed, the message, a language's value.
    // A row never set holds its default.
    std::string text(const Setting& setting) const;
    void set_text(const Setting& setting, std::string text);
    bool flag(const Setting& setting) const;
    void set_flag(const Setting& setting, bool on);
    // 1..choices
    int choice(const Setting& setting) const;
    void set_choice(const Setting& setting, int choice);

private:
    std::map<const Setting*, std::string> values_;  // as stored: flags True or False
};

// The form as the settings object holds it. A stored choice outside its choices selects the
// first; a language that is none of the choices, automatic.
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
