/*
 * Lays out one editable combo box, a hidden red line for complaints and the OK and cancel buttons,
 * then hands the typed text back in normalised form. The OK button and Enter in the field both
 * pass through Validate, which either lets the dialog close or reveals the red line and keeps it
 * open. ask_for_task wraps the whole exchange for callers that want just the outcome.
 */
#include "task_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "accessible_names.h"
#include "setting_table.h"
#include "task_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 6;

}  // namespace

TaskDialog::TaskDialog(wxWindow* parent, const wxString& title, const std::string& task,
                       const std::vector<std::string>& offered)
    : wxDialog(parent, wxID_ANY, title) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY, tr("作業内容（空欄にすると、なし）："));
    column->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    wxArrayString choices;
    for (const std::string& offer : offered) choices.Add(from_utf8(offer));
    // Wide enough for a task of a good length; a longer one scrolls.
    field_ =
        new wxComboBox(this, wxID_ANY, from_utf8(task), wxDefaultPosition, wxSize(FromDIP(320), -1),
                       choices, wxTE_PROCESS_ENTER, wxDefaultValidator, kFieldName);
    label_for_readers(label, field_);
    column->Add(field_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    problem_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                kProblemName);
    problem_->SetForegroundColour(*wxRED);
    // A hidden control takes no room in the sizer, so the dialog opens without a gap here.
    problem_->Hide();
    column->Add(problem_, 0, wxLEFT | wxRIGHT | wxTOP, 2 * kGap);
    // Labelled in the interface's language: the toolkit's stock labels follow the desktop's.
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, tr("キャンセル")));
    // Puts the buttons in the platform's order, so it has to follow the last AddButton.
    buttons->Realize();
    column->Add(buttons, 0, wxEXPAND | wxALL, 2 * kGap);
    SetSizerAndFit(column);
    CentreOnParent();

    // Enter in the field is OK, as in any dialog.
    field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        // EndModal does not validate by itself, so this handler has to ask first.
        if (Validate()) EndModal(wxID_OK);
    });
    field_->SetFocus();
    field_->SelectAll();
}

std::string TaskDialog::task() const { return normalize_task(field_->GetValue().utf8_string()); }

bool TaskDialog::Validate() {
    if (task_fits(task())) return true;
    problem_->SetLabel(tr(setting::kTask.too_long));
    problem_->Show();
    // Layout places the line just revealed; Fit then grows the window, which was sized without it.
    Layout();
    Fit();
    return false;
}

std::optional<std::string> ask_for_task(wxWindow* parent, const wxString& title,
                                        const std::string& task,
                                        const std::vector<std::string>& offered) {
    TaskDialog dialog(parent, title, task, offered);
    // An empty optional means no change, while an optional holding "" means the user chose to have
    // no task.
    if (dialog.ShowModal() != wxID_OK || !task_fits(dialog.task())) return std::nullopt;
    return dialog.task();
}
