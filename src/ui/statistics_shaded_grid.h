// A grid of cells shaded by how much work each holds (a year's days, a week's hours), drawn with
// the toolkit in the theme's colours, with labels above its columns and beside its rows and a
// legend of its shades under it. One cell has the keyboard's focus: the arrow keys move it, it is
// ringed while the grid has the focus, and its figures are the grid's name to a screen reader
// (told again as the focus moves); each cell's figures are its tooltip.
#pragma once

#include <wx/window.h>

#include <vector>

class wxDC;
struct ChartColours;

struct GridCell {
    bool present = false;  // a cell of the span (none before its first day or after today)
    int level = 0;         // 0 (no work) .. 4
    bool marked = false;   // today: marked apart from the focus
    wxString figures;      // what it holds, in a line: its tooltip and what a reader hears
};

struct GridLabel {
    int at = 0;  // the column or row it stands by
    wxString text;
};

// What a grid holds: columns × rows cells, column by column.
struct GridContent {
    int columns = 0;
    int rows = 0;
    std::vector<GridCell> cells;  // cells[column * rows + row]
    std::vector<GridLabel> column_labels;
    std::vector<GridLabel> row_labels;
    int focused = -1;  // the cell the focus starts on
};

class ShadedGrid : public wxWindow {
public:
    // How the arrow keys walk it: Days, cells column by column are days in a row, so up and down
    // step a day (into the next or last column at its ends) and left and right a column (a
    // week), Home and End the first and last cell; Table, rows and columns apart, Home and End
    // the row's ends.
    enum class Walk { Days, Table };

    // caption: what the grid shows, said before the focused cell's figures. cell: the cells'
    // size at scale 1 where the room allows; they shrink to fit a narrower window, never below
    // half of it.
    ShadedGrid(wxWindow* parent, const wxString& caption, Walk walk, wxSize cell,
               const wxString& name);

    // Keeps the focused cell where content has one there.
    void set_content(GridContent content);
    const GridContent& content() const { return content_; }
    int focused() const { return focused_; }
    void focus_cell(int index);

    // Where cell index stands, in the grid's own coordinates; the cell a point falls in, or -1.
    wxRect cell_rect(int index) const;
    int cell_at(wxPoint point) const;
    // Where every text stands (the labels and the legend's words).
    std::vector<wxRect> text_rects() const;
    // Where the legend's shade of level stands.
    wxRect legend_rect(int level) const;
    wxString shown_tip() const { return tip_index_ >= 0 ? content_.cells[tip_index_].figures : ""; }

protected:
    wxSize DoGetBestSize() const override;

private:
    struct Layout {
        wxPoint origin;  // the first cell's top left
        wxSize cell;
        int step_x = 0;
        int step_y = 0;
        std::vector<wxRect> column_labels, row_labels;
        std::vector<wxString> column_texts;  // the column labels kept
        std::vector<wxRect> legend;          // "less", the five shades, "more"
    };
    Layout layout() const;
    void on_paint(wxPaintEvent& event);
    void draw_cells(wxDC& dc, const ChartColours& colours, const Layout& at) const;
    void draw_texts(wxDC& dc, const ChartColours& colours, const Layout& at) const;
    void on_motion(wxMouseEvent& event);
    void on_click(wxMouseEvent& event);
    void on_key(wxKeyEvent& event);
    int moved(int key) const;
    void show_tip_for(int index);
    void describe();

    wxString caption_;
    Walk walk_;
    wxSize cell_;
    GridContent content_;
    int focused_ = -1;
    int tip_index_ = -1;
};
