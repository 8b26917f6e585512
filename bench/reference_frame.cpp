// The reference for start-up and memory: the smallest wxWidgets frame that looks like the timer
// (three buttons and a 30 pt label), built with the same toolkit. Built a second time with
// WITH_PANEL_INDICATOR, it also puts up the panel item, to show what that adds.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#ifdef WITH_PANEL_INDICATOR
#include <memory>

#include "panel_indicator.h"
#endif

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
#ifdef WITH_PANEL_INDICATOR
        indicator_ = std::make_unique<PanelIndicator>(
            SOURCE_DIR "/packaging/icons/32x32/wbtimer.png",
            PanelActions{nullptr, nullptr, nullptr, [frame] { frame->Close(); }});
        indicator_->set_preset_labels({"25分", "5分", "15分"});
        indicator_->show_status(false, false, "00:00");
#endif
        return true;
    }

#ifdef WITH_PANEL_INDICATOR
    int OnExit() override {
        indicator_.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<PanelIndicator> indicator_;
#endif
};

wxIMPLEMENT_APP(ReferenceApp);
