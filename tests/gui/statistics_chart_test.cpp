// The statistics window's chart as it is drawn: today marked whatever is chosen, nothing written
// past the bars towards the window's edge.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

// The chart's picture, and where the chart stands in it.
struct ChartPicture {
    wxImage picture;
    wxPoint origin;
};
ChartPicture chart_picture(W* window, const std::string& name) {
    keep_pointer_away();
    const wxImage picture(window_picture(window, name), wxBITMAP_TYPE_PNG);
    const auto* chart = named<StatisticsChart>(window, W::kChartName);
    return {picture, window->ScreenToClient(chart->GetScreenPosition())};
}

// Today is marked whichever bar is chosen: its label as dark as the chosen one's, with a mark
// under it, where the others are quieter.
TEST_F(StatisticsWindowTest, TodayStaysMarkedWhenAnotherDayIsChosen) {
    fill_days();
    W* window = open_window();
    auto* chart = named<StatisticsChart>(window, W::kChartName);
    point_at_bar(window, 3);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(wait_until([&] { return chart->selected() == 3; }));
    const ChartPicture shot = chart_picture(window, "statistics_today_marked");
    ASSERT_TRUE(shot.picture.IsOk());
    const auto contrast_of = [&](int bar) {
        const wxRect label = chart->label_rect(bar);
        return text_contrast(shot.picture,
                             wxRect(shot.origin + label.GetPosition(), label.GetSize()));
    };
    const double today = contrast_of(6);
    EXPECT_GE(today, contrast_of(3) - 0.5) << "today's label is not as plain as the chosen one's";
    EXPECT_GT(today, contrast_of(1) + 2) << "today's label is no plainer than any other";
    // The mark: a line under the label, in the labels' strongest colour.
    const ChartColours colours = chart_colours();
    const wxRect label = chart->label_rect(6);
    int marked = 0;
    for (int x = label.x; x < label.GetRight(); ++x) {
        const wxPoint at = shot.origin + wxPoint(x, label.GetBottom() + 2);
        const wxColour seen(shot.picture.GetRed(at.x, at.y), shot.picture.GetGreen(at.x, at.y),
                            shot.picture.GetBlue(at.x, at.y));
        if (contrast_ratio(seen, colours.background) > 4.5) ++marked;
    }
    EXPECT_GE(marked, label.width - 2) << "no mark under today's label";
}

// Nothing the chart writes runs past the end of its gridlines towards the window's edge: the
// legend and the last bar's label end where the bars do.
TEST_F(StatisticsWindowTest, TheLegendAndTheLabelsEndWhereTheBarsDo) {
    fill_days();
    W* window = open_window();
    auto* chart = named<StatisticsChart>(window, W::kChartName);
    const ChartColours colours = chart_colours();
    for (const W::Span span : {W::Span::Days7, W::Span::Days30, W::Span::Months12}) {
        choose_span(window, span);
        const ChartPicture shot = chart_picture(window, "statistics_right_edge");
        ASSERT_TRUE(shot.picture.IsOk());
        const wxRect last = chart->slot(static_cast<int>(chart->bars().size()) - 1);
        // The gridlines end a pixel after the last slot; right of them there is only the chart's
        // own background, or the band of the chosen bar.
        long written = 0;
        for (int x = last.GetRight() + 2; x < chart->GetClientSize().x; ++x) {
            for (int y = 0; y < chart->GetClientSize().y; ++y) {
                const wxPoint at = shot.origin + wxPoint(x, y);
                const wxColour seen(shot.picture.GetRed(at.x, at.y),
                                    shot.picture.GetGreen(at.x, at.y),
                                    shot.picture.GetBlue(at.x, at.y));
                if (seen != colours.background && seen != colours.chosen) ++written;
            }
        }
        EXPECT_EQ(written, 0) << "span " << static_cast<int>(span)
                              << ": pixels written right of the bars";
    }
}

}  // namespace
