// Turns whatever config.ini holds (nothing, a hand edit gone wrong, bytes that are not text)
// into settings the timer can run on, without losing anything the user had.
#pragma once

#include <string>

#include "ini_file.h"
#include "setting_table.h"

// Fills missing sections and keys and replaces values that cannot be used at all with their
// defaults (setting_table.h). Log slots, unknown keys and usable values are left alone; a number
// out of its range stays, so that the settings window shows it and asks for a valid one. Returns
// whether anything changed.
bool repair_settings(IniFile& ini);

struct ConfigStartup {
    IniFile ini;
    std::string path;                         // the file read, as given
    LoadStatus status = LoadStatus::Missing;  // how reading it went
    bool created = false;                     // there was no file; a default one was written
    std::string set_aside_path;               // where an unreadable file was moved, when it was
    bool set_aside_failed = false;
    bool write_failed = false;  // the repaired settings could not be stored

    // Something that is not a regular file, or a file too large to read, stands at path: the
    // program runs on the defaults in memory and leaves it alone (later writes fail).
    bool left_alone() const {
        return status == LoadStatus::NotRegular || status == LoadStatus::TooLarge;
    }
};

// Removes what killed writes left behind, loads path, moves a file that is not UTF-8 or cannot be
// read aside (path + ".broken-" + stamp; for a symbolic link, the file it points at is moved),
// repairs what was read and writes the result back when anything changed. stamp names the
// set-aside copy, e.g. "20261215-093000". What is not a regular file or is too large to read is
// never moved, replaced or written: the settings are then the defaults, in memory only.
ConfigStartup prepare_config(const std::string& path, const std::string& stamp);
