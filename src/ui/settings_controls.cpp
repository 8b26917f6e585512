/*
 * Makes the settings window's labels, fields and check boxes, and moves values between them and a
 * SettingsForm. RowControls records a control together with the address of its Setting as it
 * creates it. Both show and put_into walk these records, so a control made after show has run
 * stays unfilled until the next call.
 */
#include "settings_controls.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "accessible_names.h"
#include "field_width.h"
#include "wx_text.h"

namespace {

// A field for numbers up to max is as long as max is.
unsigned long digits_of(long max) { return std::to_string(max).size(); }

}  // namespace

wxStaticText* named_label(wxWindow* parent, const wxString& text, const char* name) {
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

wxTextCtrl* named_field(wxWindow* parent, int width, const char* name) {
    return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                          wxDefaultValidator, name);
}

// Judges by the text the field holds at the call, so the value must be set first. With max 2, "45"
// is limited at once, while "120" stays whole until an edit leaves two characters or fewer.
void limit_length(wxTextCtrl* field, unsigned long max) {
    if (field->GetValue().length() <= max) {
        field->SetMaxLength(max);
        return;
    }
    field->Bind(wxEVT_TEXT, [field, max](wxCommandEvent& event) {
        // Lets other handlers of the same text event still run.
        event.Skip();
        if (field->GetValue().length() <= max) field->SetMaxLength(max);
    });
}

wxTextCtrl* RowControls::number_field(const Setting& setting, const char* name) {
    wxTextCtrl* created = named_field(panel_, 50, name);
    created->SetInitialSize(wxSize(field_width(created, std::to_string(setting.max), 50), -1));
    // Only the address is kept, so setting must outlive this object and may not be a temporary.
    number_fields_.emplace_back(created, &setting);
    return created;
}

RowControls::NumberRow RowControls::number_row(const Setting& setting, const wxString& text,
                                               const char* label_name, const char* field_name,
                                               const wxString& tip) {
    // Braces evaluate left to right, so the label joins the panel before its field. The caller has
    // to add the sizer to another one, which then owns it.
    NumberRow made{new wxBoxSizer(wxHORIZONTAL), named_label(panel_, text, label_name),
                   number_field(setting, field_name)};
    label_for_readers(made.label, made.field);
    made.label->SetToolTip(tip);
    made.field->SetToolTip(tip);
    made.sizer->Add(made.label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    made.sizer->Add(made.field, 0, wxALIGN_CENTER_VERTICAL);
    return made;
}

wxCheckBox* RowControls::flag_box(const Setting& setting, const wxString& text, const char* name) {
    auto* created = new wxCheckBox(panel_, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, name);
    flag_boxes_.emplace_back(created, &setting);
    return created;
}

void RowControls::show(const SettingsForm& form) const {
    for (const auto& [field, setting] : number_fields_) {
        // ChangeValue sends no text event, so filling the field does not pass for an edit by the
        // user.
        field->ChangeValue(from_utf8(form.text(*setting)));
        limit_length(field, digits_of(setting->max));
    }
    for (const auto& [box, setting] : flag_boxes_) box->SetValue(form.flag(*setting));
}

void RowControls::put_into(SettingsForm& form) const {
    // The text goes over as typed, with no range check here.
    for (const auto& [field, setting] : number_fields_)
        form.set_text(*setting, field->GetValue().utf8_string());
    for (const auto& [box, setting] : flag_boxes_) form.set_flag(*setting, box->GetValue());
}
