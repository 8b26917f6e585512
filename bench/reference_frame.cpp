// The reference for start-up and memory: the smallest wxWidgets frame that looks like the timer
// (three buttons and a 30 pt label), built with the same toolkit.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

class ReferenceApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "reference");
        auto* panel = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const char* label : {"25", "5", "15"}) row->Add(new wxButton(panel, wxID_ANY, label));
        sizer->Add(row);
        auto* text = new wxStaticText(panel, wxID_ANY, "00:00");
        text->SetFont(wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        sizer->Add(text);
        panel->SetSizer(sizer);
        sizer->Fit(frame);
        frame->Centre();
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(ReferenceApp);
