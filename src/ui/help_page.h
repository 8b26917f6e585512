// Opens the help page of the working folder (help.html, or help.en.html in English) in the
// desktop's browser, and tells the user when that cannot be done: the file is missing, or the
// opener reports a failure (no browser).
#pragma once

#include <wx/string.h>

#include "interface_language.h"

class wxWindow;

// The page for the language: help.en.html in English where the folder has it, else help.html;
// an absolute path.
wxString help_page_path(Language language);

// Returns at once; a failure of the opener is reported when it ends. parent may be gone by then.
void open_help_page(wxWindow* parent);
