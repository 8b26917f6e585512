// 作業内容: a small dialog that names the task of the current and next work periods, or of a run
// in the statistics, with the recent tasks to choose from. An empty text is none; one too long is
// told in the dialog, which stays open.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

class wxComboBox;
class wxStaticText;

class TaskDialog : public wxDialog {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kFieldName = "task_field";
    static constexpr const char* kProblemName = "task_problem";

    // task: what the field holds at first; offered: the tasks its list offers.
    TaskDialog(wxWindow* parent, const wxString& title, const std::string& task,
               const std::vector<std::string>& offered);

    // The task typed, as it is kept (normalize_task); empty for none.
    std::string task() const;
    // Whether the task typed may be kept; if not, the dialog says why. OK asks this first.
    bool Validate() override;

private:
    wxComboBox* field_ = nullptr;
    wxStaticText* problem_ = nullptr;
};

// Shows the dialog; the task the user chose, or nothing when they cancelled.
std::optional<std::string> ask_for_task(wxWindow* parent, const wxString& title,
                                        const std::string& task,
                                        const std::vector<std::string>& offered);
