// A shell command run to its end, for the X tools the window tests drive the display with.
#pragma once

#include <string>

// The command's exit status (-1 if it could not run or was killed); its output is collected into
// *output when given.
int run(const std::string& command, std::string* output = nullptr);
