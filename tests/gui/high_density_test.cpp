// Pictures at the screen's density: where the desktop draws two pixels for one (GDK_SCALE=2, under
// which CTest runs this again), the small buttons show the pictures drawn at twice the size, pixel
// for pixel, not the small ones scaled up and soft.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

#include "gui_test_support.h"
#include "main_window.h"
#include "test_timer.h"
#include "window_pictures.h"

namespace {

// The picture as it shows on the white window: its transparent parts white.
wxImage on_white(const std::string& path) {
    wxImage picture(path, wxBITMAP_TYPE_PNG);
    if (!picture.IsOk() || !picture.HasAlpha()) return picture;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const double a = picture.GetAlpha(x, y) / 255.0;
            const auto mix = [a](unsigned char c) {
                return static_cast<unsigned char>(c * a + 255 * (1 - a) + 0.5);
            };
            picture.SetRGB(x, y, mix(picture.GetRed(x, y)), mix(picture.GetGreen(x, y)),
                           mix(picture.GetBlue(x, y)));
        }
    }
    picture.ClearAlpha();
    return picture;
}

// How many pixels of picture differ from the screen's where it lies best inside area: each
// channel may be off by the rounding of a blend.
long fewest_differences(const wxImage& screen, const wxRect& area, const wxImage& picture) {
    long fewest = picture.GetWidth() * picture.GetHeight();
    for (int dy = 0; dy + picture.GetHeight() <= area.height; ++dy) {
        for (int dx = 0; dx + picture.GetWidth() <= area.width; ++dx) {
            long differing = 0;
            for (int y = 0; y < picture.GetHeight() && differing < fewest; ++y) {
                for (int x = 0; x < picture.GetWidth(); ++x) {
                    const int sx = area.x + dx + x;
                    const int sy = area.y + dy + y;
                    const bool near =
                        std::abs(screen.GetRed(sx, sy) - picture.GetRed(x, y)) <= 2 &&
                        std::abs(screen.GetGreen(sx, sy) - picture.GetGreen(x, y)) <= 2 &&
                        std::abs(screen.GetBlue(sx, sy) - picture.GetBlue(x, y)) <= 2;
                    if (!near) ++differing;
                }
            }
            fewest = std::min(fewest, differing);
        }
    }
    return fewest;
}

TEST(HighDensity, TheSmallButtonsShowThePicturesDrawnForTheScreen) {
    WorkDir dir(config_with({}));
    keep_pointer_away();
    TestTimer timer;
    MainWindow* main = timer.open_window();
    const int scale = static_cast<int>(main->GetContentScaleFactor() + 0.5);
    const char* wanted = std::getenv("GDK_SCALE");
    ASSERT_EQ(scale, wanted != nullptr ? std::atoi(wanted) : 1) << "the desktop's scale";
    const wxImage screen(window_picture(main, "high_density_main"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(screen.IsOk());
    const std::pair<const char*, const char*> buttons[] = {{MainWindow::kPauseName, "pause"},
                                                           {MainWindow::kMinimiseName, "mini"},
                                                           {MainWindow::kLogName, "log"},
                                                           {MainWindow::kSettingsName, "setting"},
                                                           {MainWindow::kHelpName, "help"}};
    for (const auto& [name, picture] : buttons) {
        const std::string file = std::string("img/") + picture + (scale == 2 ? "@2x.png" : ".png");
        const wxImage expected = on_white(file);
        ASSERT_TRUE(expected.IsOk()) << file;
        const wxRect rect = find_named(main, name)->GetRect();
        const wxRect area(rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale);
        ASSERT_TRUE(wxRect(screen.GetSize()).Contains(area)) << name;
        EXPECT_EQ(fewest_differences(screen, area, expected), 0)
            << name << " does not show " << file;
    }
}

}  // namespace
