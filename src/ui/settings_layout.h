// Where the settings window's groups put their controls: one panel, so that the keys go from
// control to control in the order the groups make them. The rows the window began with stand in
// two columns (a label and its field) or across both; the groups that came later stand beside
// them, one above the other, so that none of the rows moves and the window stays low enough for
// a small screen.
#pragma once

#include <memory>

class wxBoxSizer;
class wxGridBagSizer;
class wxSizer;
class wxWindow;

class SettingsLayout {
public:
    explicit SettingsLayout(wxWindow* panel);
    ~SettingsLayout();
    SettingsLayout(const SettingsLayout&) = delete;
    SettingsLayout& operator=(const SettingsLayout&) = delete;

    // What the groups make their controls on.
    wxWindow* panel() const { return panel_; }

    // A row of a label and its field, the label with a border of 10 and the field with its own.
    void add_labelled(wxWindow* label, wxWindow* field, int field_border = 5);
    // A row of one control, or of a sizer, across both columns.
    void add_across(wxWindow* item, int border = 5);
    void add_across(wxSizer* item, int border = 5);
    // A group beside the rows, below the one added before it.
    void add_beside(wxSizer* group);

    // The last row, the first button under the labels and the second under the fields, below
    // the rows and the groups beside them, at the bottom of the panel; the panel is laid out from
    // then on. Nothing is added after it.
    void finish(wxWindow* first_button, wxWindow* second_button);

private:
    void add_at_row(wxWindow* item, int column, int border);

    wxWindow* panel_;
    // Held until finish gives them to the panel.
    std::unique_ptr<wxGridBagSizer> rows_;
    std::unique_ptr<wxBoxSizer> beside_;
    int row_ = 0;
    bool beside_empty_ = true;
};
