#pragma once

// Finds the main window of another running copy of the program on the X display, by process id
// and role, and asks for it to be shown and activated. False when there is none. For when the
// session bus cannot reach that copy.
bool raise_main_window_of(long pid);
