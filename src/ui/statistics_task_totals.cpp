/*
 * Fills a three-column table with one row per task, in the order the totals come in. Every value
 * is turned into text before it goes into the list's own store, so cell() can read any column back
 * as text.
 */
#include "statistics_task_totals.h"

#include <gtk/gtk.h>

#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

TaskTotalsList::TaskTotalsList(wxWindow* parent, const char* name)
    : wxDataViewListCtrl(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(280, -1)),
                         wxDV_SINGLE | wxDV_ROW_LINES, wxDefaultValidator) {
    // The base constructor used here takes no name, so it is set separately.
    SetName(name);
    // The table takes the focus; the frame that scrolls it is no stop of its own.
    gtk_widget_set_can_focus(static_cast<GtkWidget*>(GetHandle()), FALSE);
    // The columns are appended in the order of the Column enumeration; show() pushes its values in
    // that order too, one for each column.
    AppendTextColumn(tr("作業内容"), wxDATAVIEW_CELL_INERT, FromDIP(125), wxALIGN_LEFT,
                     wxDATAVIEW_COL_RESIZABLE);
    AppendTextColumn(tr("作業時間"), wxDATAVIEW_CELL_INERT, FromDIP(100), wxALIGN_RIGHT,
                     wxDATAVIEW_COL_RESIZABLE);
    AppendTextColumn(tr("回数"), wxDATAVIEW_CELL_INERT, FromDIP(45), wxALIGN_RIGHT,
                     wxDATAVIEW_COL_RESIZABLE);
}

// Replaces the whole table, so an empty list of totals leaves it empty.
void TaskTotalsList::show(const std::vector<TaskTotals>& tasks) {
    DeleteAllItems();
    for (const TaskTotals& t : tasks) {
        wxVector<wxVariant> row;
        row.push_back(t.task.empty() ? tr("なし") : from_utf8(t.task));
        row.push_back(from_utf8(duration_text(t.work_minutes)));
        row.push_back(wxString::Format("%ld", t.work_runs));
        AppendItem(row);
    }
}

wxString TaskTotalsList::cell(int row, int column) const {
    if (row < 0 || row >= row_count() || column < 0 || column >= kColumns) return wxString();
    return GetTextValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
}

void TaskTotalsList::set_spoken_name(const wxString& name) {
    // The tree view inside, not the scrolled window around it, is what takes the focus and so what
    // gets the name.
    AtkObject* accessible = gtk_widget_get_accessible(GtkGetTreeView());
    if (accessible != nullptr) atk_object_set_name(accessible, name.utf8_str());
}
