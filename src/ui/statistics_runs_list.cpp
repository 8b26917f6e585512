/*
 * Shows rows of ready-made text through a model that the control asks for each cell. show() swaps
 * the model's rows and restores a selection; a selection the user makes travels back through the
 * handler given to on_choose. The flag showing_ keeps these two directions apart. Row numbers are
 * the model's indices throughout, with -1 for no row.
 */
#include "statistics_runs_list.h"

#include <gtk/gtk.h>
#include <wx/settings.h>

#include "ui_text.h"

class RunsList::Model : public wxDataViewIndexListModel {
public:
    const std::vector<Row>& rows() const { return rows_; }
    // The rows are replaced before Reset, which makes the view drop its old items and ask again
    // for the new count.
    void set(std::vector<Row> rows) {
        rows_ = std::move(rows);
        Reset(static_cast<unsigned>(rows_.size()));
    }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        value = row < rows_.size() && column < kColumns ? rows_[row].cells[column] : wxString();
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }
    // False leaves the row in its default look; only uncounted rows get the grey text.
    bool GetAttrByRow(unsigned row, unsigned, wxDataViewItemAttr& attr) const override {
        if (row >= rows_.size() || rows_[row].counted) return false;
        attr.SetColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        return true;
    }

private:
    std::vector<Row> rows_;
};

RunsList::RunsList(wxWindow* parent, const char* name)
    : wxDataViewCtrl(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(-1, 130)),
                     wxDV_SINGLE | wxDV_ROW_LINES, wxDefaultValidator, name),
      model_(new Model) {
    AssociateModel(model_);
    // The table takes the focus; the frame that scrolls it is no stop of its own.
    gtk_widget_set_can_focus(static_cast<GtkWidget*>(GetHandle()), FALSE);
    const struct {
        wxString title;
        int width;
        wxAlignment align;
    } columns[] = {{tr("開始"), 90, wxALIGN_LEFT},
                   {tr_in("column", "終了"), 90, wxALIGN_LEFT},
                   {tr("分"), 50, wxALIGN_RIGHT},
                   {tr("種類"), 110, wxALIGN_LEFT},
                   {tr("作業内容"), 160, wxALIGN_LEFT}};
    // The index is also the model column, so the table above must keep the order of the Column
    // enumeration and of Row::cells.
    for (unsigned i = 0; i < kColumns; ++i) {
        AppendTextColumn(columns[i].title, i, wxDATAVIEW_CELL_INERT, FromDIP(columns[i].width),
                         columns[i].align, wxDATAVIEW_COL_RESIZABLE);
    }
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) {
        // Selection events that come while show() runs are its own doing and are not passed on.
        if (!showing_ && choose_) choose_(selected_row());
    });
}

// Gives up the reference held since new; the control releases its own afterwards, in the base
// destructor.
RunsList::~RunsList() { model_->DecRef(); }

void RunsList::show(std::vector<Row> rows, int selected) {
    showing_ = true;
    model_->set(std::move(rows));
    // Items are made from the new rows, so this must follow set(); an index out of range selects
    // nothing.
    if (selected >= 0 && selected < row_count()) Select(model_->GetItem(selected));
    showing_ = false;
}

int RunsList::row_count() const { return static_cast<int>(model_->rows().size()); }

wxString RunsList::cell(int row, int column) const {
    if (row < 0 || row >= row_count() || column < 0 || column >= kColumns) return wxString();
    return model_->rows()[row].cells[column];
}

wxRect RunsList::row_rect(int row) const {
    return row >= 0 && row < row_count() ? GetItemRect(model_->GetItem(row)) : wxRect();
}

int RunsList::selected_row() const {
    const wxDataViewItem item = GetSelection();
    return item.IsOk() ? static_cast<int>(model_->GetRow(item)) : -1;
}

void RunsList::set_spoken_name(const wxString& name) {
    // The table itself, not the scrolled window around it.
    AtkObject* accessible = gtk_widget_get_accessible(GtkGetTreeView());
    if (accessible != nullptr) atk_object_set_name(accessible, name.utf8_str());
}
