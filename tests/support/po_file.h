// The entries of a gettext catalogue (.po or .pot), as far as the tests need them: the source
// text, its plural, the translations and whether the entry is marked fuzzy.
#pragma once

#include <string>
#include <vector>

struct PoEntry {
    std::string msgctxt;  // empty: none
    std::string msgid;
    std::string msgid_plural;
    std::vector<std::string> msgstr;  // one, or one per plural form
    bool fuzzy = false;
};

// Every entry but the header (the empty msgid); obsolete entries (#~) are left out. Throws
// std::runtime_error when the file cannot be read.
std::vector<PoEntry> read_po(const std::string& path);
