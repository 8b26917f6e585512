// The year at a glance, opened from the statistics window: the map of the days with today in
// focus and marked, each day's figures as its tooltip and the focused one's as what a reader
// hears, the arrow keys walking days and weeks (and the hours' table by its rows and columns), a
// ring round the focused cell in the theme's colours, and the shades told apart.
#include "statistics_shaded_grid.h"
#include "statistics_week_hours.h"
#include "statistics_window_fixture.h"
#include "statistics_year_map.h"
#include "statistics_year_window.h"

namespace {

using namespace statistics_window_test;
using Y = StatisticsYearWindow;

void key(const std::string& name) {
    press("", name);
    settle_input();
}

class StatisticsYearTest : public StatisticsWindowTest {
protected:
    // For the keys: the window it opens is made active.
    const WindowManager wm_;

    Y* open_year() {
        W* window = open_window();
        click(find_named(window, W::kYearName));
        EXPECT_TRUE(wait_until([] { return open_windows<Y>().size() == 1; }));
        Y* year = open_windows<Y>().front();
        EXPECT_TRUE(wait_until([year] { return year->IsShownOnScreen() && year->IsActive(); }));
        return year;
    }
    // The index of day on the map.
    int cell_of(Date day) const {
        return static_cast<int>(day.days() - year_map_first_day(fixture.today()).days());
    }
};

TEST_F(StatisticsYearTest, TheMapShowsEachDaysWorkWithTodayInFocus) {
    fill_days();
    Y* year = open_year();
    auto* map = named<ShadedGrid>(year, Y::kMapName);
    const Date today = fixture.today();
    const GridContent& content = map->content();
    ASSERT_EQ(content.columns, kYearMapWeeks);
    ASSERT_EQ(content.rows, 7);
    EXPECT_EQ(map->focused(), cell_of(today));
    const GridCell& now = content.cells[cell_of(today)];
    EXPECT_TRUE(now.marked);
    // Today's two work runs: the summary's own words.
    Totals totals;
    totals.work_minutes = 50;
    totals.work_runs = 2;
    EXPECT_EQ(now.figures.utf8_string(), year_map_day_text(today, totals, today));
    EXPECT_EQ(now.figures.utf8_string(), day_heading(today, today) + ": 50分・2回");
    // Thirty minutes on each of the two days before, fifty today, sixty forty days back: the
    // two alike share a shade, the most is the highest, a day without work has none; nothing
    // after today.
    EXPECT_EQ(content.cells[cell_of(today.plus_days(-1))].level, 2);
    EXPECT_EQ(content.cells[cell_of(today.plus_days(-2))].level, 2);
    EXPECT_EQ(now.level, 3);
    EXPECT_EQ(content.cells[cell_of(today.plus_days(-40))].level, 4);
    EXPECT_EQ(content.cells[cell_of(today.plus_days(-3))].level, 0);
    EXPECT_TRUE(content.cells[cell_of(today.plus_days(-3))].present);
    for (std::size_t i = cell_of(today) + 1; i < content.cells.size(); ++i)
        EXPECT_FALSE(content.cells[i].present) << i;
    // The day under the pointer tells its figures.
    const wxRect cell = map->cell_rect(cell_of(today.plus_days(-40)));
    wxUIActionSimulator().MouseMove(map->ClientToScreen(cell.GetPosition() + wxPoint(2, 2)));
    ASSERT_TRUE(wait_until([&] { return !map->shown_tip().empty(); }));
    EXPECT_EQ(map->shown_tip(), content.cells[cell_of(today.plus_days(-40))].figures);
    keep_pointer_away();
    window_picture(year, "year_map");
}

// Up and down a day, left and right a week, Home and End the first day and today; on the hours,
// left and right an hour, up and down a day of the week, Home and End the row's ends.
TEST_F(StatisticsYearTest, TheArrowKeysWalkTheDaysAndTheHours) {
    fill_days();
    Y* year = open_year();
    auto* map = named<ShadedGrid>(year, Y::kMapName);
    map->SetFocus();
    settle_input();
    const Date today = fixture.today();
    const Date first = year_map_first_day(today);
    const struct {
        const char* key;
        Date to;
    } days[] = {
        {"Up", today.plus_days(-1)},
        {"Left", today.plus_days(-8)},
        {"Down", today.plus_days(-7)},
        {"Right", today},
        {"Right", today},  // no day after today
        {"Down", today},
        {"Home", first},
        {"Up", first},
        {"Left", first},
        {"Right", first.plus_days(7)},
        {"End", today},
    };
    for (const auto& step : days) {
        key(step.key);
        EXPECT_EQ(map->focused(), cell_of(step.to)) << step.key << " to " << step.to.iso_text();
    }
    EXPECT_EQ(wxWindow::FindFocus(), map) << "the keys stay with the map";

    auto* hours = named<ShadedGrid>(year, Y::kHoursName);
    hours->SetFocus();
    settle_input();
    // The fullest hour first: ten o'clock forty days back, a run of an hour.
    const int weekday = today.plus_days(-40).iso_weekday() - 1;
    ASSERT_EQ(hours->focused(), 10 * 7 + weekday);
    key("Right");
    EXPECT_EQ(hours->focused(), 11 * 7 + weekday);
    key("Home");
    EXPECT_EQ(hours->focused(), weekday);
    key("Left");
    EXPECT_EQ(hours->focused(), weekday);
    key("End");
    EXPECT_EQ(hours->focused(), 23 * 7 + weekday);
    key("Up");
    EXPECT_EQ(hours->focused(), weekday == 0 ? 23 * 7 : 23 * 7 + weekday - 1);
    close_all_windows();
}

// The focused cell is ringed in a colour that stands off every shade around it, while the grid
// has the focus; without it, no ring.
TEST_F(StatisticsYearTest, TheFocusedDayIsRingedInTheThemesColours) {
    fill_days();
    Y* year = open_year();
    auto* map = named<ShadedGrid>(year, Y::kMapName);
    keep_pointer_away();
    find_named(year, Y::kHoursName)->SetFocus();
    settle_input();
    const wxImage before(window_picture(year, "year_unfocused"), wxBITMAP_TYPE_PNG);
    map->SetFocus();
    settle_input();
    const wxImage after(window_picture(year, "year_focused"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(before.IsOk() && after.IsOk());
    const wxPoint origin = year->ScreenToClient(map->GetScreenPosition());
    const wxRect cell = map->cell_rect(map->focused());
    const ChartColours colours = chart_colours();
    long ringed = 0;
    for (int y = cell.y - 2; y <= cell.GetBottom() + 2; ++y) {
        for (int x = cell.x - 2; x <= cell.GetRight() + 2; ++x) {
            const wxPoint at = origin + wxPoint(x, y);
            const wxColour was(before.GetRed(at.x, at.y), before.GetGreen(at.x, at.y),
                               before.GetBlue(at.x, at.y));
            const wxColour now(after.GetRed(at.x, at.y), after.GetGreen(at.x, at.y),
                               after.GetBlue(at.x, at.y));
            if (was != now && contrast_ratio(now, colours.background) >= 3) ++ringed;
        }
    }
    EXPECT_GE(ringed, 2 * (cell.width + cell.height)) << "no clear ring round the focused day";
    close_all_windows();
}

// Each shade stands off the next in lightness (not in hue alone), on a light, a dark and a black
// background: a high-contrast theme still tells the levels apart.
TEST(StatisticsYearShades, EachShadeStandsOffTheNextInLightness) {
    for (const auto& [background, text] :
         {std::pair{*wxWHITE, *wxBLACK}, std::pair{wxColour(0x2D, 0x2D, 0x2D), *wxWHITE},
          std::pair{*wxBLACK, *wxWHITE}}) {
        const ChartColours colours = chart_colours(background, text);
        for (int level = 1; level < 5; ++level) {
            EXPECT_GE(contrast_ratio(colours.shades[level], colours.shades[level - 1]), 1.3)
                << background.GetAsString().utf8_string() << " level " << level;
        }
        EXPECT_GE(contrast_ratio(colours.shades[0], background), 1.2) << "no work, unseen";
    }
}

}  // namespace
