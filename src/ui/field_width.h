// One-line fields as wide as the text they must show: their fixed width at the desktop's usual
// font, more at a larger one, where the fixed width would cut the text off.
#pragma once

#include <wx/string.h>

class wxTextCtrl;

// The width at which field draws text whole: fixed where it does at that width, else as much as
// the text's drawing and the field's own padding and border take.
int field_width(wxTextCtrl* field, const wxString& text, int fixed);
