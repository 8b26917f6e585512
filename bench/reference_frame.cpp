// The reference for start-up and memory: the smallest wxWidgets frame that looks like the timer,
// built with the same toolkit. Its preset buttons carry Japanese labels in the timer's button
// font and its time label the timer's large font, so that both load the same fonts: a reference
// showing only ASCII would never open the Japanese one and would look cheaper than it is. Built a
// second time with WITH_PANEL_INDICATOR, it also puts up the panel item, to show what that adds;
// with WITH_TICKING_LABEL, its label counts down from 25:00 once a second from the start, as a
// plain toolkit program would: a periodic timer and the label's own SetLabel.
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
#ifdef WITH_TICKING_LABEL
#include <wx/timer.h>
#endif

class ReferenceApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, L"リファレンス");
        auto* panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const wxFont button_font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        for (const wchar_t* label : {L"25分", L"5分", L"15分"}) {
            auto* button = new wxButton(panel, wxID_ANY, label, wxDefaultPosition, wxSize(40, 25),
                                        wxBORDER_NONE);
            button->SetFont(button_font);
            row->Add(button, 0, wxALL, 3);
        }
        sizer->Add(row);
        auto* text = new wxStaticText(panel, wxID_ANY, "00:00");
        text->SetFont(wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        // GTK measures the label with its old font until it is shown.
        text->SetMinSize(text->GetTextExtent(text->GetLabel()));
        sizer->Add(text, 0, wxALL, 5);
        panel->SetSizer(sizer);
        sizer->Fit(frame);
        frame->Centre();
        frame->Show();
#ifdef WITH_TICKING_LABEL
        ticks_.Bind(wxEVT_TIMER, [this, text](wxTimerEvent&) {
            --left_;
            text->SetLabel(wxString::Format("%02d:%02d", left_ / 60, left_ % 60));
        });
        text->SetLabel("25:00");
        ticks_.Start(1000);
#endif
#ifdef WITH_PANEL_INDICATOR
        PanelActions actions;
        actions.quit = [frame] { frame->Close(); };
        indicator_ = std::make_unique<PanelIndicator>(
            SOURCE_DIR "/packaging/icons/32x32/wbtimer.png", std::move(actions));
        indicator_->set_preset_labels({"25分", "5分", "15分"});
        indicator_->show_status(false, "00:00");
#endif
        return true;
    }

#ifdef WITH_TICKING_LABEL
private:
    wxTimer ticks_;
    int left_ = 25 * 60;
#endif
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
