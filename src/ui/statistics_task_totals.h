// The work of each task over the chart's span as a table, which a screen reader reads by rows and
// cells: the task (なし for the work without one), its work time and its runs.
#pragma once

#include <wx/dataview.h>

#include <vector>

#include "task_totals.h"

class TaskTotalsList : public wxDataViewListCtrl {
public:
    enum Column { kTaskColumn, kTimeColumn, kRunsColumn, kColumns };

    TaskTotalsList(wxWindow* parent, const char* name);

    void show(const std::vector<TaskTotals>& tasks);
    int row_count() const { return GetItemCount(); }
    wxString cell(int row, int column) const;
    // What a screen reader calls the table: what it adds up.
    void set_spoken_name(const wxString& name);
};
