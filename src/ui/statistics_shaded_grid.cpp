/*
 * Draws the grid by hand and answers the mouse, the keyboard and the screen reader from one state:
 * content_, focused_ and tip_index_. layout() works out every position afresh from the window's
 * size and font, and painting, hit testing and the rectangle queries share it, so what is drawn
 * and what is hit agree. Cells lie column by column, so an index splits into column index / rows
 * and row index % rows. A change of focus or content calls describe() for the accessible name and
 * Refresh() for the picture.
 */
#include "statistics_shaded_grid.h"

#include <gtk/gtk.h>
#include <wx/dcbuffer.h>

#include <algorithm>

#include "statistics_chart_colours.h"
#include "ui_text.h"
#include "window_colours.h"

namespace {

constexpr int kGap = 4;        // between labels and what they name
constexpr int kCellGap = 2;    // between cells: room for the focus ring
constexpr int kRightEdge = 8;  // kept clear on the right, where the window's edge is near
constexpr int kRing = 2;       // the focus ring's width
constexpr int kShades = 5;

}  // namespace

ShadedGrid::ShadedGrid(wxWindow* parent, const wxString& caption, Walk walk, wxSize cell,
                       const wxString& name)
    : caption_(caption), walk_(walk), cell_(cell) {
    // wxAutoBufferedPaintDC in on_paint requires this style; on_paint in turn has to fill the
    // whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name);
    // layout() measures with the window's font and on_paint sets the same one on its DC, so texts
    // fit the rectangles measured for them.
    SetFont(GetFont().Smaller());
    Bind(wxEVT_PAINT, &ShadedGrid::on_paint, this);
    Bind(wxEVT_MOTION, &ShadedGrid::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        show_tip_for(-1);
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, &ShadedGrid::on_click, this);
    Bind(wxEVT_KEY_DOWN, &ShadedGrid::on_key, this);
    // The focus ring comes and goes with the focus.
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS}) {
        Bind(type, [this](wxFocusEvent& event) {
            Refresh();
            event.Skip();
        });
    }
    // Needs the native widget, so it comes after Create.
    describe();
}

void ShadedGrid::set_content(GridContent content) {
    // Judged before content is moved from. The focus is kept by index, not by what the cell stands
    // for; where the new content has no cell there, its own starting cell is taken.
    const bool keep = focused_ >= 0 && focused_ < static_cast<int>(content.cells.size()) &&
                      content.cells[focused_].present;
    content_ = std::move(content);
    if (!keep) focused_ = content_.focused;
    // -2 is neither a cell nor the -1 for none, so show_tip_for cannot return early: the pointer
    // may rest on the same index while the figures under it have changed.
    tip_index_ = -2;
    show_tip_for(IsShownOnScreen() ? cell_at(ScreenToClient(wxGetMousePosition())) : -1);
    InvalidateBestSize();
    describe();
    Refresh();
}

// An absent cell, an index out of range or the cell already focused changes nothing, so callers
// need not check first.
void ShadedGrid::focus_cell(int index) {
    if (index < 0 || index >= static_cast<int>(content_.cells.size()) ||
        !content_.cells[index].present || index == focused_)
        return;
    focused_ = index;
    describe();
    Refresh();
}

// Must add up the same parts as layout(): the widest row label and the columns across; the column
// labels, the rows and the legend line down.
wxSize ShadedGrid::DoGetBestSize() const {
    int left = 0;
    for (const GridLabel& label : content_.row_labels)
        left = std::max(left, GetTextExtent(label.text).x);
    const wxSize cell = FromDIP(cell_);
    const int line = GetCharHeight();
    return wxSize(left + 2 * kGap + content_.columns * (cell.x + kCellGap) + kRightEdge,
                  line + kGap + content_.rows * (cell.y + kCellGap) + kGap + line + kGap);
}

ShadedGrid::Layout ShadedGrid::layout() const {
    Layout at;
    const wxSize size = GetClientSize();
    const int line = GetCharHeight();
    int left = 0;
    for (const GridLabel& label : content_.row_labels)
        left = std::max(left, GetTextExtent(label.text).x);
    left += 2 * kGap;
    const wxSize most = FromDIP(cell_);
    const int columns = std::max(1, content_.columns);
    // The room is shared among the columns, then held between half and full cell size. With cells
    // of 20 pixels and 53 columns, 954 pixels of room give a step of 18 and cells 16 wide; 530
    // would give 10, which is raised to 12, and the grid then runs past the room it has.
    at.step_x = std::clamp((size.x - left - kRightEdge) / columns, most.x / 2 + kCellGap,
                           most.x + kCellGap);
    at.cell.x = at.step_x - kCellGap;
    // Cells narrowed by the width lose height too, so they do not become taller than they are
    // wide.
    at.cell.y = std::min(most.y, at.cell.x);
    at.step_y = at.cell.y + kCellGap;
    at.origin = wxPoint(left, line + kGap);
    // Each column's label from its column on, left out where it would run into the one before.
    int last_right = -kGap;
    // Labels are expected in column order. After one that ends at x = 70, the next is kept from x
    // = 75 on and dropped at 74 or less. The text is stored beside its rectangle, because the
    // dropped ones make indices differ from those in content_.
    for (const GridLabel& label : content_.column_labels) {
        const wxSize extent = GetTextExtent(label.text);
        const int x = at.origin.x + label.at * at.step_x;
        if (x <= last_right + kGap) continue;
        at.column_labels.emplace_back(wxPoint(x, 0), extent);
        at.column_texts.push_back(label.text);
        last_right = x + extent.x;
    }
    // No row label is dropped, so these rectangles keep the indices of content_.row_labels, which
    // draw_texts relies on.
    for (const GridLabel& label : content_.row_labels) {
        const wxSize extent = GetTextExtent(label.text);
        at.row_labels.emplace_back(
            wxPoint(left - kGap - extent.x,
                    at.origin.y + label.at * at.step_y + (at.cell.y - extent.y) / 2),
            extent);
    }
    // The legend under the cells, ending where they end: less, the shades, more.
    const int top = at.origin.y + content_.rows * at.step_y + kGap;
    // Never taller than a line of text, so the boxes can be centred within the legend's line.
    const int box = std::min(at.cell.y, line);
    // Placed from the right edge of the last column leftwards, since the words' widths vary with
    // the language.
    int right = at.origin.x + columns * at.step_x - kCellGap;
    std::vector<wxRect> legend;
    const wxSize more = GetTextExtent(tr("多い"));
    right -= more.x;
    legend.emplace_back(wxPoint(right, top), more);
    right -= kGap;
    for (int level = kShades - 1; level >= 0; --level) {
        right -= box;
        legend.emplace_back(right, top + (line - box) / 2, box, box);
        right -= kCellGap;
    }
    const wxSize less = GetTextExtent(tr("少ない"));
    // The loop has already moved past one cell gap after the last box, so only the rest of the
    // label gap is added.
    right -= kGap - kCellGap + less.x;
    legend.emplace_back(wxPoint(right, top), less);
    // Reversed into reading order: index 0 is the word for less, 1 to 5 are the shades from level
    // 0 up, and 6 is the word for more.
    at.legend.assign(legend.rbegin(), legend.rend());
    return at;
}

// With 7 rows, index 9 is column 1, row 2. A cell that is not present still gets its rectangle; no
// rows gives an empty one, which also avoids dividing by zero.
wxRect ShadedGrid::cell_rect(int index) const {
    if (index < 0 || index >= static_cast<int>(content_.cells.size()) || content_.rows <= 0)
        return wxRect();
    const Layout at = layout();
    return wxRect(at.origin.x + index / content_.rows * at.step_x,
                  at.origin.y + index % content_.rows * at.step_y, at.cell.x, at.cell.y);
}

// The reverse of cell_rect, except that an absent cell gives -1. The gap to the right of a cell
// and below it counts as that cell. Relies on cells holding columns × rows entries.
int ShadedGrid::cell_at(wxPoint point) const {
    if (content_.rows <= 0) return -1;
    const Layout at = layout();
    const wxPoint in = point - at.origin;
    // Tested before dividing: integer division rounds towards zero, so -3 / 18 would pass for
    // column 0.
    if (in.x < 0 || in.y < 0) return -1;
    const int column = in.x / at.step_x;
    const int row = in.y / at.step_y;
    if (column >= content_.columns || row >= content_.rows) return -1;
    const int index = column * content_.rows + row;
    return content_.cells[index].present ? index : -1;
}

std::vector<wxRect> ShadedGrid::text_rects() const {
    const Layout at = layout();
    std::vector<wxRect> texts = at.column_labels;
    texts.insert(texts.end(), at.row_labels.begin(), at.row_labels.end());
    if (!at.legend.empty()) {
        texts.push_back(at.legend.front());
        texts.push_back(at.legend.back());
    }
    return texts;
}

wxRect ShadedGrid::legend_rect(int level) const {
    const Layout at = layout();
    return level >= 0 && level < kShades ? at.legend[level + 1] : wxRect();
}

// Colours and layout are fetched at each paint, so a new theme or size shows at the next one, and
// both drawing steps work from the same values.
void ShadedGrid::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const ChartColours colours = chart_colours();
    dc.SetBackground(wxBrush(colours.background));
    dc.Clear();
    dc.SetFont(GetFont());
    const Layout at = layout();
    draw_cells(dc, colours, at);
    draw_texts(dc, colours, at);
}

// Expects rows above zero whenever there are cells, as each index is divided by it.
void ShadedGrid::draw_cells(wxDC& dc, const ChartColours& colours, const Layout& at) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (std::size_t i = 0; i < content_.cells.size(); ++i) {
        const GridCell& cell = content_.cells[i];
        if (!cell.present) continue;
        const wxRect rect(at.origin.x + static_cast<int>(i) / content_.rows * at.step_x,
                          at.origin.y + static_cast<int>(i) % content_.rows * at.step_y, at.cell.x,
                          at.cell.y);
        // A level outside 0 to 4 takes the nearest shade instead of reading past the array.
        const wxColour& shade = colours.shades[std::clamp(cell.level, 0, kShades - 1)];
        dc.SetBrush(wxBrush(shade));
        dc.DrawRectangle(rect);
        // Today: a square in its middle, in whichever of the text and the background reads on
        // its shade.
        if (cell.marked) {
            const wxColour& mark =
                contrast_ratio(colours.text, shade) >= contrast_ratio(colours.background, shade)
                    ? colours.text
                    : colours.background;
            // A third of the shorter side, but at least 2 pixels: a cell of 16 gets a square of 5,
            // set 5 pixels in.
            const int side = std::max(2, std::min(rect.width, rect.height) / 3);
            dc.SetBrush(wxBrush(mark));
            dc.DrawRectangle(rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2,
                             side, side);
        }
    }
    // Drawn after all cells, because the ring reaches into the gaps and a neighbour painted later
    // could cover it.
    if (HasFocus() && focused_ >= 0 && focused_ < static_cast<int>(content_.cells.size())) {
        const wxRect rect(at.origin.x + focused_ / content_.rows * at.step_x,
                          at.origin.y + focused_ % content_.rows * at.step_y, at.cell.x, at.cell.y);
        dc.SetPen(wxPen(colours.text, kRing));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(rect).Inflate(kRing - 1));
    }
}

void ShadedGrid::draw_texts(wxDC& dc, const ChartColours& colours, const Layout& at) const {
    dc.SetTextForeground(colours.quiet);
    for (std::size_t i = 0; i < at.column_labels.size(); ++i)
        dc.DrawText(at.column_texts[i], at.column_labels[i].GetPosition());
    for (std::size_t i = 0; i < at.row_labels.size(); ++i)
        dc.DrawText(content_.row_labels[i].text, at.row_labels[i].GetPosition());
    dc.SetTextForeground(colours.text);
    dc.DrawText(tr("少ない"), at.legend.front().GetPosition());
    dc.DrawText(tr("多い"), at.legend.back().GetPosition());
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Level 0 is at legend index 1, after the word for less.
    for (int level = 0; level < kShades; ++level) {
        dc.SetBrush(wxBrush(colours.shades[level]));
        dc.DrawRectangle(at.legend[level + 1]);
    }
}

// Motion events come in a stream; the tooltip is touched only when the cell under the pointer
// changes.
void ShadedGrid::show_tip_for(int index) {
    if (index == tip_index_) return;
    tip_index_ = index;
    if (index < 0) {
        UnsetToolTip();
    } else {
        SetToolTip(content_.cells[index].figures);
    }
}

void ShadedGrid::on_motion(wxMouseEvent& event) {
    show_tip_for(cell_at(event.GetPosition()));
    event.Skip();
}

void ShadedGrid::on_click(wxMouseEvent& event) {
    const int index = cell_at(event.GetPosition());
    // A click anywhere takes the keyboard focus, even between labels; only one on a present cell
    // moves the focused cell.
    SetFocus();
    if (index >= 0) focus_cell(index);
    event.Skip();
}

// Gives the index the key leads to, focused_ when the way is barred, or -1 for a key it does not
// handle. The caller makes sure that there are rows and a focused cell. With 7 rows and cell 14
// focused (column 2, row 0), Right gives 21; Up gives 13, the foot of column 1, when walking days,
// but stays at 14 in a table.
int ShadedGrid::moved(int key) const {
    const int rows = content_.rows;
    const int count = static_cast<int>(content_.cells.size());
    const auto present = [&](int i) { return i >= 0 && i < count && content_.cells[i].present; };
    const int row = focused_ % rows;
    int to = focused_;
    switch (key) {
        case WXK_LEFT:
            to = focused_ - rows;
            break;
        case WXK_RIGHT:
            to = focused_ + rows;
            break;
        case WXK_UP:
            // A day before, into the column before at its top; a row up in a table.
            to = walk_ == Walk::Days || row > 0 ? focused_ - 1 : focused_;
            break;
        case WXK_DOWN:
            to = walk_ == Walk::Days || row < rows - 1 ? focused_ + 1 : focused_;
            break;
        case WXK_HOME:
            // Walking days, the search passes over absent cells at the start of the span; in a
            // table the target is the row's first cell, and if that is absent the focus stays.
            to = walk_ == Walk::Days ? 0 : row;
            while (walk_ == Walk::Days && to < count && !present(to)) ++to;
            break;
        case WXK_END:
            to = walk_ == Walk::Days ? count - 1 : (content_.columns - 1) * rows + row;
            while (walk_ == Walk::Days && to >= 0 && !present(to)) --to;
            break;
        default:
            return -1;
    }
    // Steps off either end are not checked above; present() rejects them here together with absent
    // cells.
    return present(to) ? to : focused_;
}

void ShadedGrid::on_key(wxKeyEvent& event) {
    if (content_.rows <= 0 || focused_ < 0) {
        event.Skip();
        return;
    }
    const int to = moved(event.GetKeyCode());
    // Keys that are not ours are passed on, so that Tab, for one, can still leave the grid. A
    // barred arrow key is not passed on: it is used up without effect.
    if (to < 0) {
        event.Skip();
        return;
    }
    focus_cell(to);
}

// Tells assistive technology the role and a name made of the caption and the focused cell's
// figures, or the caption alone when no cell is focused. Has to be called after each change of
// focused_ or content_, or the old figures would still be read out.
void ShadedGrid::describe() {
    AtkObject* accessible = gtk_widget_get_accessible(static_cast<GtkWidget*>(GetHandle()));
    if (accessible == nullptr) return;
    atk_object_set_role(accessible, walk_ == Walk::Days ? ATK_ROLE_CALENDAR : ATK_ROLE_CHART);
    const bool any = focused_ >= 0 && focused_ < static_cast<int>(content_.cells.size());
    const wxString name =
        any ? wxString::FromUTF8(
                  fill(tr("%s、%s").utf8_string(),
                       {caption_.utf8_string(), content_.cells[focused_].figures.utf8_string()}))
            : caption_;
    atk_object_set_name(accessible, name.utf8_str());
}
