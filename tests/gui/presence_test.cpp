// The user busy, on the test's own X server: another client's full-screen window under a real
// window manager holds the end's message until it is gone; the settings offer what the desktop
// tells. (What the session does while the user is away is told headless, on a clock moved by
// hand; the X server's own count of the time since the last input is the idle watch's contract,
// in seconds.)
#include <gtest/gtest.h>
#include <wx/button.h>

#include "end_popup.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "other_windows.h"
#include "settings_presence_group.h"
#include "settings_window.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;
using Reason = PauseReason;

class Presence : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }
};

// Another client's window, full screen and in front, as a presentation is (the timer's own
// windows are no sign).
struct Presentation {
    OtherClientsWindow window;

    Presentation() {
        EXPECT_TRUE(activate_window(window.id()));
        EXPECT_TRUE(make_full_screen(window.id(), true));
    }
};

TEST_F(Presence, TheEndsMessageWaitsWhileAWindowIsFullScreen) {
    WindowManager openbox;
    WorkDir dir(config_with({{"button/btn1_time", "0"},
                             {"timer/end_type", "2"},
                             {"presence/quiet_when_busy", "True"}}));
    TestTimer timer;
    MainWindow* window = timer.open_window();
    TimerSession& session = timer.session();
    ASSERT_TRUE(wait_until([&] { return session.busy_detectable().has_value(); }));
    EXPECT_EQ(session.busy_detectable(), true);
    // The window manager's focus for the new window taken first: handled late, after the other
    // client's window is in front, it would bring the timer's window back to the front.
    ASSERT_TRUE(wait_until([&] { return window->IsActive(); }));
    {
        Presentation presentation;
        ASSERT_TRUE(wait_until([&] { return session.busy(); })) << "the full screen went unseen";
        // The window in front stays in front: the start comes from outside.
        session.start(Preset::Work, StartedBy::CommandLine);
        timer.send_ticks(1);
        EXPECT_EQ(timer.countdown().state(), CountdownState::Finished);
        settle_input();
        EXPECT_TRUE(open_windows<EndPopup>().empty())
            << "the message came while a window was full screen";
        ASSERT_TRUE(make_full_screen(presentation.window.id(), false));
        EXPECT_TRUE(wait_until([] { return open_windows<EndPopup>().size() == 1; }))
            << "the message did not come once the window was no longer full screen";
    }
    EXPECT_EQ(open_windows<EndPopup>().size(), 1u);
}

// Where the X server tells input and the window manager the active window, the settings window
// offers every option of the group, without a note.
TEST_F(Presence, TheSettingsOffersWhatTheDesktopTells) {
    WindowManager openbox;
    WorkDir dir(config_with({}));
    TestTimer timer;
    MainWindow* window = timer.open_window();
    // Pressed through its own event: where the window manager puts the window is not the point.
    auto* button = named<wxWindow>(window, MainWindow::kSettingsName);
    wxCommandEvent pressed(wxEVT_BUTTON, button->GetId());
    pressed.SetEventObject(button);
    button->ProcessWindowEvent(pressed);
    ASSERT_TRUE(wait_until([] { return !open_windows<SettingsWindow>().empty(); }));
    SettingsWindow* settings = open_windows<SettingsWindow>().front();
    ASSERT_TRUE(wait_until([&] { return timer.session().idle_detectable().has_value(); }));
    ASSERT_TRUE(wait_until([&] { return timer.session().busy_detectable().has_value(); }));
    settle_input();
    for (const char* name : {SettingsPresenceGroup::kIdleMinutesFieldName,
                             SettingsPresenceGroup::kStartWorkOnActivityName,
                             SettingsPresenceGroup::kQuietWhenBusyName}) {
        EXPECT_TRUE(named<wxWindow>(settings, name)->IsEnabled()) << name;
    }
    EXPECT_FALSE(named<wxWindow>(settings, SettingsPresenceGroup::kIdleNoteName)->IsShown());
    EXPECT_FALSE(named<wxWindow>(settings, SettingsPresenceGroup::kBusyNoteName)->IsShown());
    screenshot("settings_presence_offered");
}

}  // namespace
