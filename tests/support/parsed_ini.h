// Settings read from text, as a test writes them.
#pragma once

#include <string>

#include "ini_file.h"

IniFile parsed(const std::string& contents);
