// The settings window: presets, log size, end notice, sound, message and hot-key modifiers.
#pragma once

#include <wx/frame.h>

#include "settings_form.h"

class MyWindow;
class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

class ConfigFrame : public wxFrame {
public:
    explicit ConfigFrame(MyWindow* owner);

    // The same window that is given to wxFrame as parent. Its inifile is read on opening and
    // changed on saving.
    MyWindow* parent;
    // This and the controls below are created in build() and belong to their wx parents, which
    // delete them; do not delete them here.
    wxPanel* panel = nullptr;
    wxStaticText* label = nullptr;
    wxStaticText* labal1 = nullptr;
    wxStaticText* labal2 = nullptr;
    wxStaticText* labal3 = nullptr;
    wxStaticText* labal_log = nullptr;
    wxTextCtrl* text_time1 = nullptr;
    wxTextCtrl* text_time2 = nullptr;
    wxTextCtrl* text_time3 = nullptr;
    wxTextCtrl* logMax = nullptr;
    wxRadioBox* radioEndTypeBox = nullptr;
    wxRadioBox* radioSEBox = nullptr;
    wxTextCtrl* text_mess = nullptr;
    wxCheckBox* chk_short1 = nullptr;
    wxCheckBox* chk_short2 = nullptr;
    wxCheckBox* chk_short3 = nullptr;
    wxCheckBox* chk_short4 = nullptr;
    wxButton* buttonCan = nullptr;
    wxButton* buttonSave = nullptr;

private:
    void build();
    // Needs the controls from build(), as form() does.
    void fill(const SettingsForm& form);
    SettingsForm form() const;

    // The constructor also calls this directly, to match the controls to the loaded choice.
    void selected_endType_button(wxCommandEvent& event);
    void selected_se_button(wxCommandEvent& event);
    void configSave(wxCommandEvent& event);
    void configCan(wxCommandEvent& event);
    void on_close(wxCloseEvent& event);
};
