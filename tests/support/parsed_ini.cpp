/*
 * Parses the text into a fresh IniFile and returns it by value.
 */
#include "parsed_ini.h"

IniFile parsed(const std::string& contents) {
    IniFile ini;
    ini.parse(contents);
    return ini;
}
