// Work minutes per day (or month) as bars, with the breaks beside them in a second colour, drawn
// with the toolkit's own drawing. The exact figures of a bar are its tooltip; a click chooses it.
#pragma once

#include <wx/window.h>

#include <functional>
#include <vector>

struct ChartBar {
    wxString label;  // under the bar; left out where it would run into the one before
    wxString tip;    // the exact figures
    long work = 0;   // minutes
    long breaks = 0;
};

class BarChart : public wxWindow {
public:
    BarChart(wxWindow* parent, const wxString& name);

    // selected: the bar drawn as chosen, or -1.
    void set_bars(std::vector<ChartBar> bars, int selected);
    const std::vector<ChartBar>& bars() const { return bars_; }
    // Told the index of a bar the user clicked.
    void on_choose(std::function<void(int)> choose) { choose_ = std::move(choose); }

    // Where bar index stands (its work and break bars and the room around them), in the chart's
    // own coordinates; the bar the point falls in, or -1.
    wxRect slot(int index) const;
    int bar_at(wxPoint point) const;
    // The tooltip's text now.
    wxString shown_tip() const { return tip_index_ >= 0 ? bars_[tip_index_].tip : wxString(); }

    static const wxColour kWorkColour;
    static const wxColour kBreakColour;

protected:
    wxSize DoGetBestSize() const override;

private:
    // Where the bars go, inside the room for the axis labels and the legend.
    wxRect plot_area() const;
    long largest() const;
    void on_paint(wxPaintEvent& event);
    void on_motion(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);
    void on_click(wxMouseEvent& event);
    void show_tip_for(int index);

    std::vector<ChartBar> bars_;
    int selected_ = -1;
    int tip_index_ = -1;
    std::function<void(int)> choose_;
};
