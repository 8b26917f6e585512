// What the windows say of the user's hooks: a refused hook, once, in a box; and each hook's last
// run as the settings window lists it.
#pragma once

#include <wx/string.h>

#include <string>

#include "hook_runner.h"

class wxWindow;

// Why the hook hooks/NAME was not run, and what to do about it, as whole sentences.
wxString hook_refusal_text(const std::string& name, HookRefusal why);

// A hook's last run in a few words: "終了コード 0", "制限時間を過ぎたため終了させました", ...
wxString hook_outcome_text(const HookStatus& status);

// The end of what it wrote to its standard error: its last lines, at most lines of them, as
// text whatever bytes it wrote.
wxString hook_error_tail_text(const std::string& tail, std::size_t lines = 8);

// Tells the user, in a box over parent once the main loop is free, that a hook was not run.
void tell_hook_refused(wxWindow* parent, const std::string& name, HookRefusal why);
