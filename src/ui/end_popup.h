// The small window that shows the end message when a countdown finishes.
#pragma once

#include <wx/frame.h>

class EndPopup : public wxFrame {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kMessageName = "end_message";
    static constexpr const char* kOkName = "ok";

    EndPopup(wxWindow* owner, const wxString& message);

private:
    void on_ok_clicked(wxCommandEvent& event);
};
