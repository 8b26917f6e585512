// A clear mark round a button of the white main window while the keyboard's focus is on it: the
// theme's own is a faint dashed line that its pictures cover. Shown, as the theme's is, once the
// keyboard has been used in the window.
#pragma once

class wxWindow;

void show_focus_mark(wxWindow* button);
