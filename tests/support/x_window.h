// Clicks on another process's window, found by its X id: the real program's windows cannot be
// reached through the toolkit as the tests' own windows are.
#pragma once

#include <string>

// Clicks the middle of button `index` (from 0) of `count` equal buttons spread across the bottom
// edge of the X window `window`, through the X server (xdotool), as a person would.
void click_bottom_row(const std::string& window, int index, int count);
