// Work minutes per day (or month) as bars, with the breaks beside them in a second colour, drawn
// with the toolkit's own drawing in the theme's colours. The exact figures of a bar are its
// tooltip; a click or the arrow keys choose it. A screen reader hears the chosen bar's figures as
// the chart's name, and every bar's in its description.
#pragma once

#include <wx/window.h>

#include <functional>
#include <vector>

#include "statistics_chart_colours.h"
#include "statistics_text.h"

class wxDC;

struct ChartBar {
    wxString label;  // under the bar; left out where it would run into the one before
    wxString tip;    // the exact figures, a line each
    long work = 0;   // minutes
    long breaks = 0;
    bool current = false;  // today, or this month: marked apart from the chosen bar
};

class StatisticsChart : public wxWindow {
public:
    // caption: what the chart shows, said before the chosen bar's figures.
    StatisticsChart(wxWindow* parent, const wxString& caption, const wxString& name);

    // selected: the bar drawn as chosen, or -1.
    void set_bars(std::vector<ChartBar> bars, int selected);
    const std::vector<ChartBar>& bars() const { return bars_; }
    int selected() const { return selected_; }
    // Told the index of a bar the user clicked or went to with the keys.
    void on_choose(std::function<void(int)> choose) { choose_ = std::move(choose); }

    // Where bar index stands (its work and break bars and the room around them), in the chart's
    // own coordinates; the bar the point falls in, or -1.
    wxRect slot(int index) const;
    int bar_at(wxPoint point) const;
    // The tooltip's text now.
    wxString shown_tip() const { return tip_index_ >= 0 ? bars_[tip_index_].tip : wxString(); }
    // Where each text stands (the axis, the bars' labels, the legend), and bar index's label
    // (empty when it has none shown): in the chart's own coordinates.
    std::vector<wxRect> text_rects() const;
    wxRect label_rect(int index) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    // Where everything goes at the chart's present size.
    struct Layout {
        wxRect plot;                 // the bars, inside the room for the texts
        std::vector<wxRect> axis;    // beside the gridlines, from 0 up
        std::vector<wxRect> labels;  // one per bar, empty where none is shown
        std::vector<wxRect> legend;  // box, name, box, name
    };
    Layout layout() const;
    wxRect plot_area() const;
    long largest() const;
    void on_paint(wxPaintEvent& event);
    void draw_bars(wxDC& dc, const ChartColours& colours, const Layout& at,
                   const AxisScale& scale) const;
    void draw_legend(wxDC& dc, const ChartColours& colours, const Layout& at) const;
    void on_motion(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);
    void on_click(wxMouseEvent& event);
    void on_key(wxKeyEvent& event);
    void show_tip_for(int index);
    // Tells assistive technology what the chart shows now.
    void describe();

    wxString caption_;
    std::vector<ChartBar> bars_;
    int selected_ = -1;
    int tip_index_ = -1;
    std::function<void(int)> choose_;
};
