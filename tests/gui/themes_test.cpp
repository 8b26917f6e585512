// What the windows draw reads in every theme: measured on the screen's own pixels, the text on
// the white main window and every text of the statistics chart keep at least 4.5:1 against what
// they stand on. CTest runs this under the desktop's
// default theme and again under Adwaita's dark one (GTK_THEME).
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "history_fixture.h"
#include "main_window.h"
#include "statistics_chart.h"
#include "statistics_chart_colours.h"
#include "statistics_shaded_grid.h"
#include "statistics_window.h"
#include "statistics_year_window.h"
#include "test_timer.h"
#include "window_colours.h"
#include "window_pictures.h"

namespace {

// The preset is started and ticked before the picture is taken, so the texts are measured as they
// are drawn while the timer counts, with one preset's button marked as running.
TEST(Themes, TheMainWindowsTextReadsOnItsWhite) {
    WorkDir dir(config_with({}));
    // Without its pictures, the small buttons show words: they must read too.
    std::filesystem::remove(dir.file("img"));
    DialogRecorder dialogs;
    // A theme may draw a button under the pointer in other colours, which would change the
    // measured contrast, so the pointer leaves before any window is drawn.
    keep_pointer_away();
    TestTimer timer;
    MainWindow* main = timer.open_window();
    timer.session().start(Preset::Work, StartedBy::Button);
    timer.send_ticks(6);
    const wxImage picture(window_picture(main, "theme_main"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    std::vector<const char*> names(std::begin(MainWindow::kPresetNames),
                                   std::end(MainWindow::kPresetNames));
    for (const char* name :
         {MainWindow::kRemainingName, MainWindow::kPauseName, MainWindow::kMinimiseName,
          MainWindow::kLogName, MainWindow::kSettingsName, MainWindow::kHelpName})
        names.push_back(name);
    for (const char* name : names) {
        // GetRect is relative to the control's parent, while the picture starts at the window's
        // client corner. The two agree only for direct children of the window; a control inside a
        // panel would need the conversion through screen coordinates that the chart's test makes.
        const wxRect rect = find_named(main, name)->GetRect();
        // Pixels outside a wxImage must not be read, so a rectangle that leaves the picture ends
        // the test before its contrast is measured.
        ASSERT_TRUE(wxRect(picture.GetSize()).Contains(rect)) << name;
        EXPECT_GE(text_contrast(picture, rect), 4.5) << name;
    }
}

TEST(Themes, TheChartsTextsReadOnItsBackground) {
    WorkDir dir(config_with({}));
    HistoryFixture history(dir.path());
    history.fill_year();
    keep_pointer_away();
    show_statistics_window(history.history());
    auto* window = open_windows<StatisticsWindow>().front();
    ASSERT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    auto* chart = named<StatisticsChart>(window, StatisticsWindow::kChartName);
    auto* span = named<wxChoice>(window, StatisticsWindow::kRangeName);
    // Each span is drawn, pictured and measured in turn, since changing it changes the texts and
    // their places.
    for (const int shown : {0, 1, 2}) {
        span->SetSelection(shown);
        // SetSelection changes the choice without sending an event, so the one a user's pick would
        // cause is made by hand, with the index in SetInt for its handler.
        wxCommandEvent chosen(wxEVT_CHOICE, span->GetId());
        chosen.SetInt(shown);
        span->ProcessWindowEvent(chosen);
        const wxImage picture(window_picture(window, "theme_chart_" + std::to_string(shown)),
                              wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(picture.IsOk());
        // The chart gives its text rectangles in its own coordinates. With the chart at 10,60 in
        // the window, a text at 5,8 is looked up at 15,68 in the picture.
        const wxPoint origin = window->ScreenToClient(chart->GetScreenPosition());
        const std::vector<wxRect> texts = chart->text_rects();
        // With an empty list the loop below would check nothing and the test would pass; at least
        // seven texts are required.
        ASSERT_GT(texts.size(), 6u);
        for (const wxRect& text : texts) {
            const wxRect at(origin + text.GetPosition(), text.GetSize());
            ASSERT_TRUE(wxRect(picture.GetSize()).Contains(at)) << shown;
            EXPECT_GE(text_contrast(picture, at), 4.5)
                << "span " << shown << ": the text at " << text.x << "," << text.y;
        }
    }
    // Closed while the folder and the history still exist: both are locals, destroyed when the
    // test returns.
    close_all_windows();
}

// The year at a glance: the grids' labels and legend read, and the legend shows the five shades
// as the theme makes them.
TEST(Themes, TheYearsGridsReadOnTheirBackground) {
    WorkDir dir(config_with({}));
    HistoryFixture history(dir.path());
    history.fill_year();
    keep_pointer_away();
    show_year_window(history.history());
    auto* window = open_windows<StatisticsYearWindow>().front();
    ASSERT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    const char* theme = std::getenv("GTK_THEME");
    // Any value of GTK_THEME adds "_dark", so the run with the variable set does not overwrite the
    // other run's picture.
    const wxImage picture(
        window_picture(window, std::string("theme_year") + (theme != nullptr ? "_dark" : "")),
        wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    // Read from the running program rather than written out here, so the expected shades follow
    // the theme of the run.
    const ChartColours colours = chart_colours();
    for (const char* name : {StatisticsYearWindow::kMapName, StatisticsYearWindow::kHoursName}) {
        auto* grid = named<ShadedGrid>(window, name);
        const wxPoint origin = window->ScreenToClient(grid->GetScreenPosition());
        const std::vector<wxRect> texts = grid->text_rects();
        ASSERT_GT(texts.size(), 5u) << name;
        for (const wxRect& text : texts) {
            const wxRect at(origin + text.GetPosition(), text.GetSize());
            ASSERT_TRUE(wxRect(picture.GetSize()).Contains(at)) << name;
            EXPECT_GE(text_contrast(picture, at), 4.5) << name << ": the text at " << text.x;
        }
        for (int level = 0; level < 5; ++level) {
            const wxRect box = grid->legend_rect(level);
            // The middle of the box keeps clear of any border or blended edge: a box 11 wide and
            // 11 high is read 5 pixels in and 5 down.
            const wxPoint at = origin + box.GetPosition() + wxPoint(box.width / 2, box.height / 2);
            // Compared exactly, with no tolerance, which works because PNG keeps every pixel's
            // colour unchanged.
            EXPECT_EQ(wxColour(picture.GetRed(at.x, at.y), picture.GetGreen(at.x, at.y),
                               picture.GetBlue(at.x, at.y)),
                      colours.shades[level])
                << name << " level " << level;
        }
    }
    close_all_windows();
}

}  // namespace
