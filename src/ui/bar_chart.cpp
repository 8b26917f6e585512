/*
 * Draws work and break minutes as paired bars over a labelled axis, and answers the pointer with
 * tooltips and clicks. set_bars replaces the data and requests a repaint, which on_paint carries
 * out from bars_ and selected_. No layout is stored: plot_area, slot and bar_at work it out anew
 * on each call from the window's size, its font and the bars, so painting and hit testing share
 * one geometry. Pointer movement ends in show_tip_for, a click in the choose_ callback.
 */
#include "bar_chart.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

// Blue and orange: told apart with every kind of colour vision, and in grey.
const wxColour BarChart::kWorkColour(0x2F, 0x6D, 0xB5);
const wxColour BarChart::kBreakColour(0xF0, 0x9A, 0x2E);

namespace {

const wxColour kGridColour(0xDD, 0xDD, 0xDD);
const wxColour kSelectedColour(0xE3, 0xEC, 0xF7);
constexpr int kGap = 4;  // between labels and what they name

}  // namespace

BarChart::BarChart(wxWindow* parent, const wxString& name) {
    // wxAutoBufferedPaintDC in on_paint requires this style. The system then no longer erases the
    // background, so on_paint has to fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name);
    SetBackgroundColour(*wxWHITE);
    SetFont(GetFont().Smaller());
    Bind(wxEVT_PAINT, &BarChart::on_paint, this);
    Bind(wxEVT_MOTION, &BarChart::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, &BarChart::on_leave, this);
    Bind(wxEVT_LEFT_DOWN, &BarChart::on_click, this);
}

wxSize BarChart::DoGetBestSize() const { return FromDIP(wxSize(420, 170)); }

void BarChart::set_bars(std::vector<ChartBar> bars, int selected) {
    bars_ = std::move(bars);
    selected_ = selected;
    // The figures under the pointer may have changed with the bars.
    const int under = IsShownOnScreen() ? bar_at(ScreenToClient(wxGetMousePosition())) : -1;
    // -2 is neither a bar nor the -1 for no bar, so show_tip_for cannot return early and sets the
    // tip again even when the pointer is over the same index as before.
    tip_index_ = -2;
    show_tip_for(under);
    Refresh();
}

// Work and breaks are compared separately because their bars stand side by side: 50 minutes of
// work and 10 of breaks count as 50, not 60. Without bars the result is 0.
long BarChart::largest() const {
    long largest = 0;
    for (const ChartBar& bar : bars_) largest = std::max({largest, bar.work, bar.breaks});
    return largest;
}

wxRect BarChart::plot_area() const {
    const wxSize size = GetClientSize();
    const int line = GetCharHeight();
    // Room on the left for the widest label on the axis.
    const AxisScale scale = axis_scale(largest());
    int axis = 0;
    for (int i = 1; i <= scale.steps; ++i)
        axis = std::max(axis, GetTextExtent(from_utf8(duration_text(scale.step * i))).x);
    const int left = axis + 2 * kGap;
    const int top = line + 2 * kGap;  // the legend
    const int bottom = line + kGap;   // the labels under the bars
    // The minimum of 1 matters in a tiny window: bar_at divides by the plot's width.
    return wxRect(left, top, std::max(1, size.x - left - kGap), std::max(1, size.y - top - bottom));
}

wxRect BarChart::slot(int index) const {
    const wxRect plot = plot_area();
    if (bars_.empty() || index < 0 || index >= static_cast<int>(bars_.size())) return wxRect();
    const int n = static_cast<int>(bars_.size());
    // Both edges come from the same formula, so neighbouring slots meet without gaps and the
    // rounding is spread out. With a width of 100 and 3 bars the edges lie at 0, 33, 66 and 100.
    const int x0 = plot.x + plot.width * index / n;
    const int x1 = plot.x + plot.width * (index + 1) / n;
    return wxRect(x0, plot.y, x1 - x0, plot.height);
}

// The whole height of the window counts, so a short bar can be hit above its top or on its label.
// With a width of 100 and 3 bars, an offset of 50 gives 50 * 3 / 100 = 1, the middle bar.
int BarChart::bar_at(wxPoint point) const {
    const wxRect plot = plot_area();
    if (bars_.empty() || point.x < plot.x || point.x >= plot.GetRight() + 1 || point.y < 0 ||
        point.y >= GetClientSize().y)
        return -1;
    const int n = static_cast<int>(bars_.size());
    return std::clamp((point.x - plot.x) * n / plot.width, 0, n - 1);
}

void BarChart::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // plot_area sizes the left margin with the window's font, so the labels have to be drawn in
    // that same font to fit it.
    dc.SetFont(GetFont());
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour grey(0x66, 0x66, 0x66);
    const wxRect plot = plot_area();

    const AxisScale scale = axis_scale(largest());
    // With a plot 100 pixels high and a scale topping out at 120, 60 minutes lie 50 pixels above
    // the bottom. The product is widened to long long so that it cannot overflow before the
    // division.
    const auto y_of = [&](long minutes) {
        return plot.GetBottom() -
               static_cast<int>(static_cast<long long>(plot.height) * minutes / scale.top());
    };

    // Painted before the grid and the bars so that they stay visible on top of it. An index
    // outside the bars highlights nothing.
    if (selected_ >= 0 && selected_ < static_cast<int>(bars_.size())) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kSelectedColour));
        const wxRect chosen = slot(selected_);
        dc.DrawRectangle(chosen.x, 0, chosen.width, GetClientSize().y);
    }

    // The gridlines and their labels, in the user's units.
    dc.SetTextForeground(grey);
    for (int i = 0; i <= scale.steps; ++i) {
        const long minutes = scale.step * i;
        const int y = y_of(minutes);
        dc.SetPen(wxPen(i == 0 ? grey : kGridColour));
        dc.DrawLine(plot.x, y, plot.GetRight() + 1, y);
        const wxString label = i == 0 ? wxString("0") : from_utf8(duration_text(minutes));
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, plot.x - kGap - extent.x, y - extent.y / 2);
    }

    // Each slot holds the work bar and the break bar side by side, with room between slots.
    const int n = static_cast<int>(bars_.size());
    int last_label_right = -1;
    for (int i = 0; i < n; ++i) {
        const ChartBar& bar = bars_[i];
        const wxRect room = slot(i);
        // A slot 40 pixels wide gives a group of 30 and two bars of 15, starting 5 pixels in. The
        // minimums keep each bar at least one pixel wide when slots get very narrow.
        const int group = std::max(2, room.width * 3 / 4);
        const int each = std::max(1, group / 2);
        const int x = room.x + (room.width - 2 * each) / 2;
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const auto& [minutes, colour, left] :
             {std::tuple{bar.work, kWorkColour, x},
              std::tuple{bar.breaks, kBreakColour, x + each}}) {
            if (minutes <= 0) continue;
            // Keeps a positive value at least one pixel high, even where its share of the scale
            // rounds down to nothing.
            const int top = std::min(y_of(minutes), plot.GetBottom() - 1);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(left, top, each, plot.GetBottom() - top);
        }
        if (bar.label.empty()) continue;
        const wxSize extent = dc.GetTextExtent(bar.label);
        // Under its bar, but never past the edge.
        const int label_x =
            std::min(room.x + (room.width - extent.x) / 2, GetClientSize().x - extent.x - 1);
        // A label that would touch the last one drawn is left out. last_label_right then stays
        // put, so crowded bars get labels only as often as there is room.
        if (label_x <= last_label_right + kGap / 2) continue;
        dc.SetTextForeground(i == selected_ ? text : grey);
        dc.DrawText(bar.label, label_x, plot.GetBottom() + kGap / 2 + 1);
        last_label_right = label_x + extent.x;
    }

    // The legend, top right.
    int right = GetClientSize().x - kGap;
    const int box = dc.GetCharHeight() * 2 / 3;
    // Laid out from the right edge leftwards, each text before its box, so the first entry listed
    // ends up rightmost.
    for (const auto& [name, colour] :
         {std::pair{tr("休憩"), kBreakColour}, std::pair{tr("作業"), kWorkColour}}) {
        const wxString label(name);
        const wxSize extent = dc.GetTextExtent(label);
        right -= extent.x;
        dc.SetTextForeground(text);
        dc.DrawText(label, right, kGap);
        right -= kGap / 2 + box;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(right, kGap + (extent.y - box) / 2, box, box);
        right -= 3 * kGap;
    }
}

// Remembering the index avoids setting the tip again on every movement within one bar. A
// non-negative index must be valid for bars_, as bar_at ensures.
void BarChart::show_tip_for(int index) {
    if (index == tip_index_) return;
    tip_index_ = index;
    if (index < 0) {
        UnsetToolTip();
    } else {
        SetToolTip(bars_[index].tip);
    }
}

void BarChart::on_motion(wxMouseEvent& event) {
    show_tip_for(bar_at(event.GetPosition()));
    event.Skip();
}

void BarChart::on_leave(wxMouseEvent& event) {
    show_tip_for(-1);
    event.Skip();
}

void BarChart::on_click(wxMouseEvent& event) {
    const int index = bar_at(event.GetPosition());
    // selected_ is not changed here: the highlight moves when set_bars is called with the new
    // selection.
    if (index >= 0 && choose_) choose_(index);
    event.Skip();
}
