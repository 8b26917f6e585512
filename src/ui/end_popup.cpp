#include "end_popup.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui_text.h"
#include "window_keys.h"

EndPopup::EndPopup(wxWindow* owner, const wxString& message)
    : wxFrame(owner, wxID_ANY, tr("タイマー終了"), wxPoint(0, 0), wxSize(200, 100),
              wxRESIZE_BORDER | wxSYSTEM_MENU | wxCAPTION | wxCLOSE_BOX | wxCLIP_CHILDREN) {
    // Centred at its first size; fitting below keeps this top-left corner.
    CentreOnParent(wxBOTH);

    auto* panel = new wxPanel(this);
    auto* sizer = new wxGridBagSizer(0, 0);
    auto* message_text = new wxStaticText(panel, wxID_ANY, wxString());
    message_text->SetName(kMessageName);
    message_text->SetLabelText(message);  // the message is plain text: no mnemonics
    sizer->Add(message_text, wxGBPosition(0, 0), wxGBSpan(1, 3), wxALL, 30);
    auto* ok =
        new wxButton(panel, wxID_ANY, "OK", wxDefaultPosition, wxSize(50, 25), wxBORDER_NONE);
    ok->SetName(kOkName);
    // Its size, unless a larger font needs more for its word.
    const wxSize word = ok->GetTextExtent(ok->GetLabelText());
    ok->SetMinSize(wxSize(std::max(50, word.x), std::max(25, word.y)));
    sizer->Add(ok, wxGBPosition(1, 2), wxGBSpan(1, 3), wxALL, 10);
    panel->SetSizer(sizer);
    sizer->Fit(this);

    ok->Bind(wxEVT_BUTTON, &EndPopup::on_ok_clicked, this);
    close_on_escape(this, [this] { Close(); });
}

void EndPopup::on_ok_clicked(wxCommandEvent&) { Close(); }
