// Whether the X display the windows would go on can be opened. Asked before the toolkit starts:
// the toolkit itself ends the program with an assertion and a page of warnings instead of saying
// so.
#pragma once

#include <optional>
#include <string>

// Nothing when the display of $DISPLAY opens; else why not.
std::optional<std::string> x_display_problem();
