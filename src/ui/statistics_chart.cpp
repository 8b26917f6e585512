/*
 * Draws paired work and break bars against a shared axis and reports the bar a user picks by click
 * or key. The bars and the selection change only in set_bars: a pick merely calls choose_, so the
 * mark moves once the owner hands the new selection back. No geometry is stored; plot_area, slot
 * and layout derive it afresh from the client size, the font and the bars, and painting, hit
 * testing and the rectangles given to callers all rest on them.
 */
#include "statistics_chart.h"

#include <gtk/gtk.h>
#include <wx/dcbuffer.h>

#include <algorithm>

#include "statistics_chart_colours.h"
#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kGap = 4;         // between labels and what they name
constexpr int kRightEdge = 8;   // kept clear on the right, where the window's edge is near
constexpr int kMarkHeight = 2;  // today's mark under its label

wxString axis_text(long minutes) {
    return minutes == 0 ? wxString("0") : from_utf8(duration_text(minutes));
}

// A bar's figures on one line, as a screen reader says them: 12月15日（火）、作業 50分・2回、….
wxString spoken(const wxString& caption, const wxString& tip) {
    // An empty caption, as describe passes for its list of bars, lets the first line stand without
    // a separator. Untranslated, caption A with tip lines B and C gives A、B、C.
    std::string said = caption.utf8_string();
    const std::string pattern = tr("%s、%s").utf8_string();
    // The '\0' turns off wxSplit's escape character, so a backslash in a tip stays text.
    for (const wxString& line : wxSplit(tip, '\n', '\0')) {
        if (line.empty()) continue;
        said = said.empty() ? line.utf8_string() : fill(pattern, {said, line.utf8_string()});
    }
    return from_utf8(said);
}

}  // namespace

StatisticsChart::StatisticsChart(wxWindow* parent, const wxString& caption, const wxString& name)
    : caption_(caption) {
    // Set before Create, so the native window starts out with it; the wxAutoBufferedPaintDC in
    // on_paint needs this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name);
    SetFont(GetFont().Smaller());
    Bind(wxEVT_PAINT, &StatisticsChart::on_paint, this);
    Bind(wxEVT_MOTION, &StatisticsChart::on_motion, this);
    Bind(wxEVT_LEAVE_WINDOW, &StatisticsChart::on_leave, this);
    Bind(wxEVT_LEFT_DOWN, &StatisticsChart::on_click, this);
    Bind(wxEVT_KEY_DOWN, &StatisticsChart::on_key, this);
    // The focus mark comes and goes with the focus.
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS}) {
        Bind(type, [this](wxFocusEvent& event) {
            Refresh();
            event.Skip();
        });
    }
    // Has to follow Create, which makes the widget describe names.
    describe();
}

wxSize StatisticsChart::DoGetBestSize() const { return FromDIP(wxSize(420, 170)); }

void StatisticsChart::set_bars(std::vector<ChartBar> bars, int selected) {
    // selected_ and tip_index_ are indices into bars_, so both are renewed here along with it.
    bars_ = std::move(bars);
    selected_ = selected;
    // The figures under the pointer may have changed with the bars.
    const int under = IsShownOnScreen() ? bar_at(ScreenToClient(wxGetMousePosition())) : -1;
    // Neither a bar nor -1, so show_tip_for cannot return early: the same bar may have new
    // figures, and -1 must still clear the old tooltip.
    tip_index_ = -2;
    show_tip_for(under);
    describe();
    Refresh();
}

// Work and breaks share one axis, so the larger sets it. The result is 0 without bars, and the
// scale made from it must still have a top() other than zero, because heights are divided by it.
long StatisticsChart::largest() const {
    long largest = 0;
    for (const ChartBar& bar : bars_) largest = std::max({largest, bar.work, bar.breaks});
    return largest;
}

wxRect StatisticsChart::plot_area() const {
    const wxSize size = GetClientSize();
    const int line = GetCharHeight();
    // Room on the left for the widest label on the axis.
    const AxisScale scale = axis_scale(largest());
    int axis = 0;
    for (int i = 1; i <= scale.steps; ++i)
        axis = std::max(axis, GetTextExtent(axis_text(scale.step * i)).x);
    const int left = axis + 2 * kGap;
    // With a line height of 16 and a client height of 170, top is 24 and bottom 23, leaving the
    // plot rows 24 to 146. Labels then fill 149 to 164 and today's mark 165 and 166.
    const int top = line + 2 * kGap;                   // the legend
    const int bottom = line + kGap + kMarkHeight + 1;  // the labels under the bars
    // At least one pixel each way, however small the window: bar_at divides by the width.
    return wxRect(left, top, std::max(1, size.x - left - kRightEdge),
                  std::max(1, size.y - top - bottom));
}

StatisticsChart::Layout StatisticsChart::layout() const {
    Layout at;
    at.plot = plot_area();
    const wxRect& plot = at.plot;
    const AxisScale scale = axis_scale(largest());
    for (int i = 0; i <= scale.steps; ++i) {
        const wxSize extent = GetTextExtent(axis_text(scale.step * i));
        const int y = plot.GetBottom() - static_cast<int>(static_cast<long long>(plot.height) *
                                                          scale.step * i / scale.top());
        at.axis.emplace_back(wxPoint(plot.x - kGap - extent.x, y - extent.y / 2), extent);
    }
    // Under its bar, never past the plot's right edge, and never into the label before.
    int last_right = -kGap;
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        // Added before any continue, so that labels keeps one entry per bar and can be indexed
        // like bars_.
        at.labels.emplace_back();
        if (bars_[i].label.empty()) continue;
        const wxRect room = slot(static_cast<int>(i));
        const wxSize extent = GetTextExtent(bars_[i].label);
        const int x =
            std::min(room.x + (room.width - extent.x) / 2, plot.GetRight() + 1 - extent.x);
        // With last_right at 100, a label at 102 is dropped and one at 103 is kept. A dropped
        // label leaves last_right alone, so the next is measured against the last one shown.
        if (x <= last_right + kGap / 2) continue;
        at.labels.back() = wxRect(wxPoint(x, plot.GetBottom() + kGap / 2 + 1), extent);
        last_right = x + extent.x;
    }
    // The legend, top right, ending where the plot ends: work, then the breaks.
    int right = plot.GetRight() + 1;
    const int box = GetCharHeight() * 2 / 3;
    std::vector<wxRect> keys;
    // Placed from right to left, hence breaks first and each name before its box. Reversed below,
    // the list has boxes at even and names at odd indices, which text_rects and draw_legend rely
    // on.
    for (const char* name : {N_("休憩"), N_("作業")}) {
        const wxSize extent = GetTextExtent(tr(name));
        right -= extent.x;
        keys.emplace_back(wxPoint(right, kGap), extent);
        right -= kGap / 2 + box;
        keys.emplace_back(right, kGap + (extent.y - box) / 2, box, box);
        right -= 3 * kGap;
    }
    at.legend.assign(keys.rbegin(), keys.rend());
    return at;
}

wxRect StatisticsChart::slot(int index) const {
    const wxRect plot = plot_area();
    if (bars_.empty() || index < 0 || index >= static_cast<int>(bars_.size())) return wxRect();
    const int n = static_cast<int>(bars_.size());
    // Both edges are taken from the full width, not from a rounded slot width, so neighbours meet
    // and the last slot ends with the plot: 100 pixels for 7 bars give edges 0, 14, 28, 42, 57,
    // 71, 85, 100.
    const int x0 = plot.x + plot.width * index / n;
    const int x1 = plot.x + plot.width * (index + 1) / n;
    return wxRect(x0, plot.y, x1 - x0, plot.height);
}

int StatisticsChart::bar_at(wxPoint point) const {
    const wxRect plot = plot_area();
    // Any height in the window counts, so a bar's label or the space above it picks the bar too;
    // the margins left and right pick none.
    if (bars_.empty() || point.x < plot.x || point.x >= plot.GetRight() + 1 || point.y < 0 ||
        point.y >= GetClientSize().y)
        return -1;
    const int n = static_cast<int>(bars_.size());
    return std::clamp((point.x - plot.x) * n / plot.width, 0, n - 1);
}

std::vector<wxRect> StatisticsChart::text_rects() const {
    const Layout at = layout();
    std::vector<wxRect> texts = at.axis;
    for (const wxRect& label : at.labels) {
        if (!label.IsEmpty()) texts.push_back(label);
    }
    for (std::size_t i = 1; i < at.legend.size(); i += 2) texts.push_back(at.legend[i]);
    return texts;
}

wxRect StatisticsChart::label_rect(int index) const {
    const Layout at = layout();
    return index >= 0 && index < static_cast<int>(at.labels.size()) ? at.labels[index] : wxRect();
}

void StatisticsChart::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const ChartColours colours = chart_colours();
    dc.SetBackground(wxBrush(colours.background));
    dc.Clear();
    // layout measures with the window's font, so the texts fit their rectangles only when drawn in
    // it.
    dc.SetFont(GetFont());
    const Layout at = layout();
    const wxRect& plot = at.plot;
    const int height = GetClientSize().y;
    const bool chosen = selected_ >= 0 && selected_ < static_cast<int>(bars_.size());

    // Behind the chosen bar and its label, below the legend.
    const wxRect band = chosen ? slot(selected_) : plot;
    const int band_top = plot.y - kGap;
    if (chosen) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colours.chosen));
        dc.DrawRectangle(band.x, band_top, band.width, height - band_top);
    }

    // The gridlines and their labels, in the user's units.
    const AxisScale scale = axis_scale(largest());
    dc.SetTextForeground(colours.quiet);
    for (int i = 0; i <= scale.steps; ++i) {
        const wxRect& label = at.axis[i];
        // Undoes the centring done in layout, which put the label half its height above the
        // gridline.
        const int y = label.y + label.height / 2;
        dc.SetPen(wxPen(i == 0 ? colours.quiet : colours.grid));
        dc.DrawLine(plot.x, y, plot.GetRight() + 1, y);
        dc.DrawText(axis_text(scale.step * i), label.GetPosition());
    }

    draw_bars(dc, colours, at, scale);
    draw_legend(dc, colours, at);

    // Where the keys are: around the chosen bar, or the whole plot when none is.
    if (HasFocus()) {
        dc.SetPen(wxPen(colours.text, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(band.x, band_top, band.width, height - band_top);
    }
}

void StatisticsChart::draw_bars(wxDC& dc, const ChartColours& colours, const Layout& at,
                                const AxisScale& scale) const {
    // Each slot holds the work bar and the break bar side by side, with room between slots.
    const wxRect& plot = at.plot;
    const auto y_of = [&](long minutes) {
        return plot.GetBottom() -
               static_cast<int>(static_cast<long long>(plot.height) * minutes / scale.top());
    };
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const ChartBar& bar = bars_[i];
        const wxRect room = slot(static_cast<int>(i));
        // A slot 40 wide gives a group of 30: two bars of 15, with 5 left free on either side. The
        // minimums keep each bar a pixel wide in the narrowest slots.
        const int group = std::max(2, room.width * 3 / 4);
        const int each = std::max(1, group / 2);
        const int x = room.x + (room.width - 2 * each) / 2;
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const auto& [minutes, colour, left] :
             {std::tuple{bar.work, colours.work, x},
              std::tuple{bar.breaks, colours.breaks, x + each}}) {
            if (minutes <= 0) continue;
            // Any time above zero shows as at least one row, however small its share of the scale.
            const int top = std::min(y_of(minutes), plot.GetBottom() - 1);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(left, top, each, plot.GetBottom() - top);
        }
        const wxRect& label = at.labels[i];
        if (label.IsEmpty()) continue;
        const bool strong = static_cast<int>(i) == selected_ || bar.current;
        dc.SetTextForeground(strong ? colours.text : colours.quiet);
        dc.DrawText(bar.label, label.GetPosition());
        // Today (or this month) stays marked wherever the choice is.
        if (bar.current) {
            dc.SetBrush(wxBrush(colours.text));
            dc.DrawRectangle(label.x, label.GetBottom() + 1, label.width, kMarkHeight);
        }
    }
}

void StatisticsChart::draw_legend(wxDC& dc, const ChartColours& colours, const Layout& at) const {
    // Top right.
    const wxColour keys[] = {colours.work, colours.breaks};
    const char* const names[] = {N_("作業"), N_("休憩")};
    dc.SetTextForeground(colours.text);
    // i / 2 picks the colour and the name, so both arrays must keep the order of layout's legend:
    // work, then breaks.
    for (std::size_t i = 0; i + 1 < at.legend.size(); i += 2) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(keys[i / 2]));
        dc.DrawRectangle(at.legend[i]);
        dc.DrawText(tr(names[i / 2]), at.legend[i + 1].GetPosition());
    }
}

void StatisticsChart::show_tip_for(int index) {
    // Motion within one bar ends here. An index of 0 or more must be below the bar count, as it is
    // used unchecked here and in shown_tip.
    if (index == tip_index_) return;
    tip_index_ = index;
    if (index < 0) {
        UnsetToolTip();
    } else {
        SetToolTip(bars_[index].tip);
    }
}

void StatisticsChart::on_motion(wxMouseEvent& event) {
    show_tip_for(bar_at(event.GetPosition()));
    event.Skip();
}

void StatisticsChart::on_leave(wxMouseEvent& event) {
    show_tip_for(-1);
    event.Skip();
}

void StatisticsChart::on_click(wxMouseEvent& event) {
    const int index = bar_at(event.GetPosition());
    if (index >= 0 && choose_) choose_(index);
    event.Skip();
}

void StatisticsChart::on_key(wxKeyEvent& event) {
    // Without bars last is -1 and the check at the end drops every key. With none chosen, either
    // arrow starts at the last bar. Left on bar 0 gives -1 and Right on the last gives last + 1;
    // both are dropped, so the choice does not wrap round.
    const int last = static_cast<int>(bars_.size()) - 1;
    int to = selected_;
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            to = selected_ < 0 ? last : selected_ - 1;
            break;
        case WXK_RIGHT:
            to = selected_ < 0 ? last : selected_ + 1;
            break;
        case WXK_HOME:
            to = 0;
            break;
        case WXK_END:
            to = last;
            break;
        default:
            event.Skip();
            return;
    }
    if (to >= 0 && to <= last && to != selected_ && choose_) choose_(to);
}

void StatisticsChart::describe() {
    AtkObject* accessible = gtk_widget_get_accessible(static_cast<GtkWidget*>(GetHandle()));
    if (accessible == nullptr) return;
    atk_object_set_role(accessible, ATK_ROLE_CHART);
    const bool chosen = selected_ >= 0 && selected_ < static_cast<int>(bars_.size());
    atk_object_set_name(accessible,
                        (chosen ? spoken(caption_, bars_[selected_].tip) : caption_).utf8_str());
    wxString every;
    for (const ChartBar& bar : bars_) every += spoken(wxString(), bar.tip) + "\n";
    atk_object_set_description(accessible, every.utf8_str());
}
