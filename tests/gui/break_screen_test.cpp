// The break screen's windows on the test's X server under a real window manager: one per monitor
// the toolkit reports, each full screen on it and above the timer's own windows and another
// program's; what the level lets the keys do, nothing in the first two seconds; no keyboard grab,
// so that a media key still reaches the client that holds it. (What the session does at each
// level is told headless; the screen on several outputs, on sway.)
#include "break_screen.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

#include "command.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "other_windows.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;

class BreakScreenTest : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }
};

unsigned long x_id(wxWindow* window) { return x_id_of(window->GetHandle()); }

// A minute of work that has run to its end, its break started by itself under the screen.
struct BreakUnderTheScreen {
    WorkDir dir;
    TestTimer timer;
    MainWindow* main_window;
    BreakScreen screen;

    explicit BreakUnderTheScreen(const char* mode)
        : dir(config_with({{"break_screen/mode", mode},
                           {"button/btn1_time", "1"},
                           {"cycle/auto_start_breaks", "True"}})),
          main_window(timer.open_window()),
          screen(timer.session(), timer.settings()) {
        timer.session().start(Preset::Work, StartedBy::Button);
        timer.send_ticks(61);
    }
    BreakScreenWindow* main() const {
        for (BreakScreenWindow* window : screen.windows()) {
            if (window->is_main()) return window;
        }
        return nullptr;
    }
    bool shows() const { return !screen.windows().empty(); }
};

TEST_F(BreakScreenTest, FullScreenOnEveryMonitorAboveTheTimersAndAnotherProgramsWindows) {
    WindowManager openbox;
    OtherClientsWindow other;
    ASSERT_TRUE(activate_window(other.id()));
    BreakUnderTheScreen under("firm");
    const int monitors = gdk_display_get_n_monitors(gdk_display_get_default());
    ASSERT_EQ(static_cast<int>(under.screen.windows().size()), monitors);
    ASSERT_NE(under.main(), nullptr);
    for (BreakScreenWindow* window : under.screen.windows()) {
        const unsigned long id = x_id(window);
        ASSERT_TRUE(wait_until([&] { return is_full_screen(id); })) << "not full screen";
        GdkRectangle area{};
        gdk_monitor_get_geometry(window->monitor(), &area);
        ASSERT_TRUE(wait_until([&] {
            return window->GetScreenRect() == wxRect(area.x, area.y, area.width, area.height);
        })) << "does not cover its monitor";
        EXPECT_FALSE(window->layer_surface());
        // Above both, once the window manager has stacked it.
        EXPECT_TRUE(wait_until([&] {
            const std::vector<unsigned long> stack = stacking_order();
            const auto at = [&](unsigned long w) {
                return std::find(stack.begin(), stack.end(), w);
            };
            return at(id) != stack.end() && at(id) > at(other.id()) &&
                   at(id) > at(x_id(under.main_window));
        })) << "below another program's window or the timer's";
    }
    // Its own full screen is no sign of the user being busy: it stays.
    ASSERT_TRUE(wait_until([&] { return under.timer.session().busy_detectable().has_value(); }));
    settle_input();
    EXPECT_FALSE(under.timer.session().busy());
    EXPECT_TRUE(under.shows());
    // The monitor the user is at shows the break, its time and what the level allows.
    BreakScreenWindow* main = under.main();
    EXPECT_EQ(named<wxStaticText>(main, BreakScreenWindow::kTimeName)->GetLabel(), "05:00");
    EXPECT_TRUE(named<wxButton>(main, BreakScreenWindow::kPostponeName)->IsShown());
    EXPECT_TRUE(named<wxButton>(main, BreakScreenWindow::kHoldSkipName)->IsShown());
    EXPECT_FALSE(named<wxButton>(main, BreakScreenWindow::kSkipName)->IsShown());
    wait_for(300ms);  // drawn before the picture
    screenshot("break_screen_firm");
    // The break ends: the screen goes.
    under.timer.send_ticks(5 * 60 + 1);
    EXPECT_FALSE(under.shows());
}

// Escape hides the screen only where the level allows it, and no key does anything in the first
// two seconds.
TEST_F(BreakScreenTest, EscapePerLevelAndNothingInTheFirstSeconds) {
    WindowManager openbox;
    for (const auto& [mode, hides] :
         {std::pair{"gentle", true}, std::pair{"firm", false}, std::pair{"strict", false}}) {
        BreakUnderTheScreen under(mode);
        ASSERT_TRUE(under.shows()) << mode;
        BreakScreenWindow* main = under.main();
        ASSERT_TRUE(wait_until([&] { return main->IsActive(); })) << mode;
        press("", "Escape");
        settle_input();
        ASSERT_TRUE(under.shows()) << mode << ": a key in the first seconds was taken";
        ASSERT_TRUE(wait_until([&] { return main->accepts_input(); }, 5s));
        press("", "Escape");
        settle_input();
        EXPECT_EQ(!under.shows(), hides) << mode;
        if (hides) {
            EXPECT_EQ(under.timer.session().break_screen().held, BreakScreenHeld::Hidden);
            EXPECT_EQ(under.timer.countdown().state(), CountdownState::Running)
                << "the break runs on";
        }
        close_all_windows();
    }
}

// The gentle skip's button, pressed in the first seconds, does nothing; once they have passed it
// skips.
TEST_F(BreakScreenTest, AButtonInTheFirstSecondsDoesNothing) {
    WindowManager openbox;
    BreakUnderTheScreen under("gentle");
    BreakScreenWindow* main = under.main();
    auto* skip = named<wxButton>(main, BreakScreenWindow::kSkipName);
    // Where the button is once the window is full screen.
    ASSERT_TRUE(wait_until([&] { return main->IsActive() && is_full_screen(x_id(main)); }));
    GdkRectangle area{};
    gdk_monitor_get_geometry(main->monitor(), &area);
    ASSERT_TRUE(wait_until([&] { return main->GetSize() == wxSize(area.width, area.height); }));
    settle_input();
    click(skip);
    EXPECT_TRUE(under.shows());
    ASSERT_TRUE(wait_until([&] { return under.main()->accepts_input(); }, 5s));
    click(skip);
    EXPECT_TRUE(wait_until([&] { return !under.shows(); }));
    ASSERT_FALSE(under.timer.history().store() == nullptr);
}

// A press counts only once held for its seconds: the firm level's skip on its focused button with
// Space, the strict level's emergency exit with its chord; a tap does nothing. Each is recorded as
// it ended the break.
TEST_F(BreakScreenTest, HeldPressesSkipAndLeaveAndATapDoesNot) {
    WindowManager openbox;
    const struct {
        const char* mode;
        const char* keys;  // xdotool's names, held together
        BreakEnding recorded;
    } cases[] = {{"firm", "space", BreakEnding::Skipped},
                 {"strict", "ctrl+shift+e", BreakEnding::EmergencyExit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        BreakUnderTheScreen under(c.mode);
        BreakScreenWindow* main = under.main();
        ASSERT_TRUE(wait_until([&] { return main->IsActive() && main->accepts_input(); }, 5s));
        if (std::string(c.mode) == "firm") {
            find_named(main, BreakScreenWindow::kHoldSkipName)->SetFocus();
            settle_input();
        }
        run(std::string("xdotool key ") + c.keys);
        settle_input();
        EXPECT_TRUE(under.shows()) << "a tap ended the break";
        run(std::string("xdotool keydown ") + c.keys);
        EXPECT_TRUE(wait_until([&] { return !under.shows(); }, 10s)) << "held, it did nothing";
        run(std::string("xdotool keyup ") + c.keys);
        const auto runs = under.timer.history().store()->all_runs();
        ASSERT_TRUE(runs.ok());
        ASSERT_FALSE(runs->empty());
        EXPECT_EQ(runs->back().ending, c.recorded);
        close_all_windows();
    }
}

// Never in the way: another program's window full screen (a presentation) keeps the screen off
// while the break runs; once it is gone, the screen comes.
TEST_F(BreakScreenTest, NotOverAnotherProgramsFullScreenWindow) {
    WindowManager openbox;
    auto presentation = std::make_unique<OtherClientsWindow>();
    ASSERT_TRUE(activate_window(presentation->id()));
    ASSERT_TRUE(make_full_screen(presentation->id(), true));
    BreakUnderTheScreen under("strict");
    TimerSession& session = under.timer.session();
    ASSERT_TRUE(wait_until([&] { return session.busy() && !under.shows(); }))
        << "the screen came over the presentation";
    EXPECT_EQ(session.break_screen().held, BreakScreenHeld::Busy);
    EXPECT_EQ(under.timer.countdown().state(), CountdownState::Running) << "the break runs";
    presentation.reset();
    EXPECT_TRUE(wait_until([&] { return under.shows(); })) << "the screen never came";
}

// No keyboard grab: a media key another client holds still reaches it while the screen shows.
TEST_F(BreakScreenTest, MediaKeysStillReachTheirClient) {
    WindowManager openbox;
    ChildProcess holder({TEST_BIN_DIR "/x_key_holder", "XF86AudioPlay", "0"});
    ASSERT_EQ(holder.read_line(5s), "ready");
    BreakUnderTheScreen under("strict");
    ASSERT_TRUE(wait_until([&] { return under.main()->IsActive(); }));
    press("", "XF86AudioPlay");
    EXPECT_EQ(holder.read_line(5s), "pressed");
    EXPECT_TRUE(under.shows());
}

}  // namespace
