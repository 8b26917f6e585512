// The small window that shows the end message when a countdown finishes.
#pragma once

#include <wx/frame.h>

class wxButton;
class wxStaticText;

class PopupMsg : public wxFrame {
public:
    PopupMsg(wxWindow* owner, const wxString& message);

    wxStaticText* message_text = nullptr;
    wxButton* button = nullptr;

private:
    void exit(wxCommandEvent& event);
};
