// Opens help.html of the working folder in the desktop's browser, and tells the user when that
// cannot be done: the file is missing, or the opener reports a failure (no browser).
#pragma once

class wxWindow;

// Returns at once; a failure of the opener is reported when it ends. parent may be gone by then.
void open_help_page(wxWindow* parent);
