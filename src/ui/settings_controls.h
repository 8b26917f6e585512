// The settings window's controls: labels and fields with the names the tests find them by, and
// the fields and check boxes bound each to its row of the settings table (RowControls), which a
// group shows from the form and gives back into it by their rows.
#pragma once

#include <wx/string.h>

#include <utility>
#include <vector>

#include "setting_table.h"
#include "settings_form.h"

class wxCheckBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

wxStaticText* named_label(wxWindow* parent, const wxString& text, const char* name);
// A one-line field width wide at the desktop's usual font.
wxTextCtrl* named_field(wxWindow* parent, int width, const char* name);

// GTK cuts a field's text down to its maximum length, but a hand-edited value must be shown whole
// so the user can see and correct it: such a field gets its limit once it has been shortened.
void limit_length(wxTextCtrl* field, unsigned long max);

class RowControls {
public:
    // The controls are made on panel, which owns them.
    explicit RowControls(wxWindow* panel) : panel_(panel) {}

    // A field for a number row, its largest number whole at any font.
    wxTextCtrl* number_field(const Setting& setting, const char* name);
    // A number field with its label before it, both with the tip.
    struct NumberRow {
        wxSizer* sizer;
        wxStaticText* label;
        wxTextCtrl* field;
    };
    NumberRow number_row(const Setting& setting, const wxString& text, const char* label_name,
                         const char* field_name, const wxString& tip);
    // A check box for a flag row.
    wxCheckBox* flag_box(const Setting& setting, const wxString& text, const char* name);

    // Each control shows its row's value in form; a number field takes the length of its
    // largest number once it holds no more.
    void show(const SettingsForm& form) const;
    // Each control's value into its row of form.
    void put_into(SettingsForm& form) const;

private:
    wxWindow* panel_;
    std::vector<std::pair<wxTextCtrl*, const Setting*>> number_fields_;
    std::vector<std::pair<wxCheckBox*, const Setting*>> flag_boxes_;
};
