// The runs of a day or a month as a table, which a screen reader reads by rows and cells: when
// each started and ended, its minutes, its kind and its task; runs of no known kind greyed.
#pragma once

#include <wx/dataview.h>

#include <functional>
#include <vector>

class RunsList : public wxDataViewCtrl {
public:
    enum Column { kStartColumn, kEndColumn, kMinutesColumn, kKindColumn, kTaskColumn, kColumns };
    struct Row {
        wxString cells[kColumns];
        bool counted = true;  // false: of no known kind, counted nowhere
    };

    RunsList(wxWindow* parent, const char* name);
    ~RunsList() override;

    // Lists rows, with selected (or none, -1) chosen; tells nobody of the choice it makes.
    void show(std::vector<Row> rows, int selected);
    int row_count() const;
    wxString cell(int row, int column) const;
    // Where row stands, in the list's own coordinates.
    wxRect row_rect(int row) const;
    // The row chosen now, or -1.
    int selected_row() const;
    // Told the row the user chose, or -1 when they chose none.
    void on_choose(std::function<void(int)> choose) { choose_ = std::move(choose); }
    // What a screen reader calls the list: what it lists.
    void set_spoken_name(const wxString& name);

private:
    class Model;
    Model* model_;  // held by the control too, through its reference count
    std::function<void(int)> choose_;
    bool showing_ = false;
};
