// The break screen on a real compositor with the layer-shell protocol (sway, headless) and two
// outputs: a layer surface covers each output whole, the output the user is at (the timer's
// window's) shows the time and the buttons and the other is dimmed; an output that comes while
// the screen shows is covered too, and the screen goes with the break.
#include "break_screen.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "gui_test_support.h"
#include "main_window.h"
#include "sway_session.h"
#include "test_timer.h"
#include "window_system.h"

namespace {

using namespace std::chrono_literals;

// The screen's grounds: the monitor that shows the break, and the dimmed ones.
constexpr unsigned kGround = 0x1e2a33;
constexpr unsigned kDimmed = 0x0b0f12;

int monitors() { return gdk_display_get_n_monitors(gdk_display_get_default()); }

// The compositor's name for the output a monitor of the toolkit's is: the one where it stands.
std::string output_of(GdkMonitor* monitor) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    for (const SwayOutput& output : sway_outputs()) {
        if (output.x == area.x && output.y == area.y) return output.name;
    }
    return "";
}

class WaylandBreakScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(window_system(), WindowSystem::Wayland);
        ASSERT_TRUE(sway_command("create_output"));
        ASSERT_TRUE(wait_until([] { return monitors() == 2; }));
    }
    void TearDown() override { close_all_windows(); }

    WorkDir dir_{config_with({{"break_screen/mode", "strict"},
                              {"button/btn1_time", "1"},
                              {"cycle/auto_start_breaks", "True"}})};
    DialogRecorder dialogs_;
    TestTimer timer_;
};

TEST_F(WaylandBreakScreen, ALayerSurfaceCoversEachOutputAndTheUsersShowsTheBreak) {
    MainWindow* main_window = timer_.open_window();
    ASSERT_TRUE(wait_until([&] { return main_window->IsShownOnScreen(); }));
    BreakScreen screen(timer_.session(), timer_.settings());
    timer_.session().start(Preset::Work, StartedBy::Button);
    timer_.send_ticks(61);
    ASSERT_EQ(screen.windows().size(), 2u);
    ASSERT_EQ(sway_outputs().size(), 2u);
    int mains = 0;
    for (BreakScreenWindow* window : screen.windows()) {
        EXPECT_TRUE(window->layer_surface());
        const std::string output = output_of(window->monitor());
        SCOPED_TRACE(output);
        ASSERT_TRUE(wait_until(
            [&] {
                const OutputPicture picture = picture_of_output(
                    output, window->is_main() ? kGround : kDimmed,
                    std::string("break_screen_") + (window->is_main() ? "main" : "dimmed"));
                // Covered whole: the ground everywhere but where the break's text and buttons are.
                return picture.taken && picture.of_colour > (window->is_main() ? 0.8 : 0.99) &&
                       (window->is_main() ? picture.light > 0.002 : picture.light == 0);
            },
            10s, 200ms));
        if (!window->is_main()) continue;
        ++mains;
        EXPECT_EQ(named<wxStaticText>(window, BreakScreenWindow::kTimeName)->GetLabel(),
                  remaining_text(timer_.countdown().seconds_left()));
        EXPECT_TRUE(named<wxStaticText>(window, BreakScreenWindow::kHintName)->IsShown());
    }
    EXPECT_EQ(mains, 1);
    timer_.send_ticks(5 * 60 + 1);
    EXPECT_TRUE(screen.windows().empty());
}

TEST_F(WaylandBreakScreen, AnOutputThatComesIsCovered) {
    timer_.open_window();
    BreakScreen screen(timer_.session(), timer_.settings());
    timer_.session().start(Preset::Work, StartedBy::Button);
    timer_.send_ticks(61);
    ASSERT_EQ(screen.windows().size(), 2u);
    ASSERT_TRUE(sway_command("create_output"));
    ASSERT_TRUE(wait_until([&] { return monitors() == 3 && screen.windows().size() == 3u; }));
    const std::vector<SwayOutput> outputs = sway_outputs();
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_TRUE(wait_until(
        [&] {
            const OutputPicture picture =
                picture_of_output(outputs.back().name, kDimmed, "break_screen_new");
            return picture.taken && picture.of_colour > 0.99;
        },
        10s, 200ms))
        << "the new output was not covered";
    // sway 1.7's headless outputs cannot be taken away (disable is accepted and ignored, unplug
    // came later): the new output's window is checked to be one more, not the main.
    int mains = 0;
    for (BreakScreenWindow* window : screen.windows()) mains += window->is_main();
    EXPECT_EQ(mains, 1);
}

// Each level on both outputs: the buttons it allows on the user's, the other dimmed; and Escape
// typed on the seat, once the first seconds have passed, hides the gentle screen only.
TEST_F(WaylandBreakScreen, EachLevelOnTwoOutputs) {
    const struct {
        const char* mode;
        bool postpone, skip, hold, hides;
    } levels[] = {
        {"gentle", true, true, false, true},
        {"firm", true, false, true, false},
        {"strict", false, false, false, false},
    };
    timer_.open_window();
    for (const auto& level : levels) {
        SCOPED_TRACE(level.mode);
        timer_.settings().set("break_screen", "mode", level.mode);
        timer_.session().settings_changed();
        BreakScreen screen(timer_.session(), timer_.settings());
        timer_.session().start(Preset::Work, StartedBy::Button);
        timer_.send_ticks(61);
        ASSERT_EQ(screen.windows().size(), 2u);
        BreakScreenWindow* main = nullptr;
        for (BreakScreenWindow* window : screen.windows()) {
            if (window->is_main()) main = window;
            const std::string name =
                std::string("break_") + level.mode + "_" + (window->is_main() ? "main" : "dimmed");
            EXPECT_TRUE(wait_until(
                [&] {
                    const OutputPicture picture = picture_of_output(
                        output_of(window->monitor()), window->is_main() ? kGround : kDimmed, name);
                    return picture.taken && picture.of_colour > 0.8;
                },
                10s, 200ms));
        }
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(named<wxButton>(main, BreakScreenWindow::kPostponeName)->IsShown(),
                  level.postpone);
        EXPECT_EQ(named<wxButton>(main, BreakScreenWindow::kSkipName)->IsShown(), level.skip);
        EXPECT_EQ(named<wxButton>(main, BreakScreenWindow::kHoldSkipName)->IsShown(), level.hold);
        ASSERT_TRUE(wait_until([&] { return main->accepts_input(); }, 5s));
        // A key typed before the compositor has given the screen the keyboard goes elsewhere; on
        // a busy machine that can come seconds after the first picture, and the toolkit does not
        // say when: the level that hides is given Escape until it does.
        type_key("Escape");
        if (level.hides) {
            EXPECT_TRUE(wait_until(
                [&] {
                    if (wait_until([&] { return screen.windows().empty(); }, 1s)) return true;
                    type_key("Escape");
                    return false;
                },
                15s));
        } else {
            EXPECT_FALSE(wait_until([&] { return screen.windows().empty(); }, 2s));
        }
        timer_.session().start(Preset::Work, StartedBy::Button);
        EXPECT_TRUE(screen.windows().empty());
    }
}

}  // namespace
