// Keys every window of the timer answers the same way.
#pragma once

#include <functional>

class wxWindow;

// Escape closes window as close does (without saving anything it edits); every other key goes
// on to the window as before.
void close_on_escape(wxWindow* window, std::function<void()> close);
