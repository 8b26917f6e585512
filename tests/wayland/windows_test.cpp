// The windows as native Wayland surfaces of a real compositor: each maps through xdg-shell (not
// through Xwayland, which is not there) and draws; keys typed on the compositor's seat reach them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>

#include <functional>
#include <memory>
#include <string>

#include "end_popup.h"
#include "gui_test_support.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_window.h"
#include "statistics_window.h"
#include "sway_session.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_system.h"

namespace {

using namespace std::chrono_literals;

// What a click on the button does, without a pointer: the compositor here has none.
void press_button(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

class WaylandWindows : public ::testing::Test {
protected:
    MainWindow* open_main() {
        MainWindow* main = timer_->open_window();
        // Where no portal hands out shortcuts, the keys are told refused in a box.
        EXPECT_TRUE(wait_until([this] { return !dialogs_.shown.empty(); }));
        return main;
    }

    WorkDir dir_{config_with({})};
    DialogRecorder dialogs_;
    std::unique_ptr<TestTimer> timer_ = std::make_unique<TestTimer>();
};

TEST_F(WaylandWindows, EveryWindowMapsAsANativeSurfaceAndDraws) {
    ASSERT_EQ(window_system(), WindowSystem::Wayland);
    MainWindow* main = open_main();
    const struct {
        const char* name;
        std::function<wxTopLevelWindow*()> open;
    } windows[] = {
        {"main", [main] { return main; }},
        {"settings",
         [main] {
             press_button(find_named(main, MainWindow::kSettingsName));
             return open_windows<SettingsWindow>().front();
         }},
        {"log",
         [main] {
             press_button(find_named(main, MainWindow::kLogName));
             return open_windows<LogWindow>().front();
         }},
        {"statistics",
         [this] {
             timer_->session().open_history();
             show_statistics_window(timer_->history());
             return open_windows<StatisticsWindow>().front();
         }},
        {"end_popup",
         [main] {
             auto* popup = new EndPopup(main, tr("お疲れさまでした。"));
             popup->Show();
             return popup;
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        wxTopLevelWindow* window = w.open();
        const auto mapped = wait_for_windows_of(::getpid(), 1, window->GetTitle().utf8_string());
        ASSERT_EQ(mapped.size(), 1u) << "not mapped";
        EXPECT_EQ(mapped[0].shell, "xdg_shell");
        EXPECT_GT(mapped[0].width, 50);
        EXPECT_GT(mapped[0].height, 50);
        WindowPicture picture;
        // Mapped first, drawn at the next frame.
        EXPECT_TRUE(wait_until(
            [&] {
                return draws(picture = picture_of(mapped[0], std::string("wayland_") + w.name));
            },
            5s, 100ms))
            << "light " << picture.light << ", dark " << picture.dark;
    }
}

// The compositor's keyboard reaches the windows: Escape closes the settings window unsaved, the
// log and the end message.
TEST_F(WaylandWindows, EscapeTypedOnTheSeatClosesTheWindow) {
    MainWindow* main = open_main();
    const struct {
        const char* name;
        std::function<wxTopLevelWindow*()> open;
    } windows[] = {
        {"settings",
         [main] {
             press_button(find_named(main, MainWindow::kSettingsName));
             return open_windows<SettingsWindow>().front();
         }},
        {"log",
         [main] {
             press_button(find_named(main, MainWindow::kLogName));
             return open_windows<LogWindow>().front();
         }},
        {"end_popup",
         [main] {
             auto* popup = new EndPopup(main, tr("お疲れさまでした。"));
             popup->Show();
             return popup;
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        wxTopLevelWindow* window = w.open();
        const std::string title = window->GetTitle().utf8_string();
        // A new window gets the focus from the compositor.
        ASSERT_TRUE(wait_until(
            [&] {
                const auto mapped = windows_of(::getpid(), title);
                return mapped.size() == 1 && mapped[0].focused && window->IsActive();
            },
            10s, 100ms));
        type_key("Escape");
        EXPECT_TRUE(wait_until([&] { return windows_of(::getpid(), title).empty(); }, 5s, 100ms));
    }
    EXPECT_EQ(windows_of(::getpid(), main->GetTitle().utf8_string()).size(), 1u);
}

}  // namespace
