// What a screen reader (Orca, through AT-SPI) says a control is, where the toolkit cannot tell
// by itself: a field by the label beside it, a picture button by its word, a button whose text is
// a sign by what it does.
#pragma once

#include <wx/string.h>

class wxWindow;

void name_for_readers(wxWindow* control, const wxString& name);

// label names control: the label's text is the control's name, and each knows the other.
void label_for_readers(wxWindow* label, wxWindow* control);
