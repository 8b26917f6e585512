// What the windows draw reads in every theme: measured on the screen's own pixels, the text on
// the white main window keeps at least 4.5:1 against it. CTest runs this under the desktop's
// default theme and again under Adwaita's dark one (GTK_THEME).
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "main_window.h"
#include "test_timer.h"
#include "window_colours.h"
#include "window_pictures.h"

namespace {

// The most legible pair a control's rectangle shows: its background (the colour at its corner)
// and the colour farthest from it, which is what its text is drawn in.
double text_contrast(const wxImage& picture, const wxRect& rect) {
    const wxColour background(picture.GetRed(rect.x, rect.y), picture.GetGreen(rect.x, rect.y),
                              picture.GetBlue(rect.x, rect.y));
    double most = 1;
    for (int y = rect.y; y < rect.GetBottom(); ++y) {
        for (int x = rect.x; x < rect.GetRight(); ++x) {
            const wxColour c(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            most = std::max(most, contrast_ratio(background, c));
        }
    }
    return most;
}

TEST(Themes, TheMainWindowsTextReadsOnItsWhite) {
    WorkDir dir(config_with({}));
    // Without its pictures, the small buttons show words: they must read too.
    std::filesystem::remove(dir.file("img"));
    DialogRecorder dialogs;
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
        const wxRect rect = find_named(main, name)->GetRect();
        ASSERT_TRUE(wxRect(picture.GetSize()).Contains(rect)) << name;
        EXPECT_GE(text_contrast(picture, rect), 4.5) << name;
    }
}

}  // namespace
