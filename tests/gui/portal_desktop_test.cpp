// The timer on a desktop whose keys go through the GlobalShortcuts portal: KDE's real stack on the
// test's display, the main window in this process and the real program beside it.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "fake_shortcuts_portal.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "portal_stack.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "settings_hot_keys_group.h"
#include "settings_window.h"
#include "test_timer.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

class PortalDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = std::make_unique<PortalStack>();
        ASSERT_TRUE(stack_->ok()) << stack_->problem();
    }
    void TearDown() override {
        close_all_windows();
        stack_.reset();
    }

    // Whether kglobalaccel holds keys for the timer's session: they went through the portal.
    bool keys_held_by_portal() const {
        for (const auto& path : stack_->components()) {
            const auto list = stack_->shortcuts(path);
            if (!list.empty() && list.front().component.find("wbtimer") != std::string::npos)
                return true;
        }
        return false;
    }

    std::map<std::string, std::string> environment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", stack_->bus_address()},
                {"WBTIMER_HOT_KEYS", "portal"}};
    }

    std::unique_ptr<PortalStack> stack_;
};

// The window's keys through the portal, and a save that binds them again with new modifiers.
TEST_F(PortalDesktop, TheMainWindowsKeysFollowASave) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}, {"button/btn2_time", "2"}}));
    // Before anything in this process reaches for the session bus.
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", stack_->bus_address());
    const ScopedEnv path("WBTIMER_HOT_KEYS", "portal");
    TestTimer timer;
    MainWindow* w = timer.open_window();
    ASSERT_TRUE(wait_until([&] { return keys_held_by_portal(); }, 20s)) << stack_->log();

    press("ctrl+alt", "2");
    ASSERT_TRUE(wait_until([&] { return timer.countdown().minutes_text() == "2"; }, 5s));
    press("ctrl+alt", "9");
    ASSERT_TRUE(
        wait_until([&] { return timer.countdown().state() == CountdownState::Paused; }, 5s));
    wait_for(300ms);
    EXPECT_EQ(timer.countdown().state(), CountdownState::Paused) << "one press acted twice";

    // The settings window says that the desktop decides; a save binds Alt instead of Ctrl+Alt.
    click(named<wxWindow>(w, MainWindow::kSettingsName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
    SettingsWindow* settings = open_windows<SettingsWindow>().front();
    const std::string note = named<wxStaticText>(settings, SettingsHotKeysGroup::kKeysNoteName)
                                 ->GetLabel()
                                 .utf8_string();
    EXPECT_NE(note.find("ショートカットキーはデスクトップの設定で\n決まります"), std::string::npos)
        << note;
    screenshot("settings_window_portal");
    named<wxCheckBox>(settings, SettingsHotKeysGroup::kModifierNames[1])->SetValue(false);
    move_to(settings, 300, 300);
    click(named<wxWindow>(settings, SettingsWindow::kSaveName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));

    ASSERT_TRUE(wait_until(
        [&] {
            press("alt", "1");
            return wait_until([&] { return timer.countdown().minutes_text() == "1"; }, 1s);
        },
        15s));
}

// Which way the keys go, as the session's environment says: through the portal the bus offers, or
// as X11 grabs when told so. They work either way.
struct SessionCase {
    const char* name;
    const char* forced;  // WBTIMER_HOT_KEYS
    const char* session_type;
    const char* wayland_display;
    bool through_portal;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class PortalSessions : public PortalDesktop, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(PortalSessions, TheEnvironmentChoosesTheWayTheKeysGo) {
    const SessionCase& c = GetParam();
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", stack_->bus_address());
    const ScopedEnv forced("WBTIMER_HOT_KEYS", c.forced);
    const ScopedEnv type("XDG_SESSION_TYPE", c.session_type);
    const ScopedEnv display("WAYLAND_DISPLAY", c.wayland_display);
    TestTimer timer;
    timer.open_window();
    if (c.through_portal) {
        ASSERT_TRUE(wait_until([&] { return keys_held_by_portal(); }, 20s)) << stack_->log();
    }
    ASSERT_TRUE(wait_until(
        [&] {
            press("ctrl+alt", "1");
            return wait_until([&] { return timer.countdown().state() == CountdownState::Running; },
                              1s);
        },
        15s));
    EXPECT_EQ(keys_held_by_portal(), c.through_portal);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PortalSessions,
    ::testing::Values(SessionCase{"wayland_session", nullptr, "wayland", nullptr, true},
                      SessionCase{"wayland_display", nullptr, nullptr, "wayland-0", true},
                      SessionCase{"x11_asked_for_on_wayland", "x11", "wayland", "wayland-0",
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The real program with no window of it focused, driven through the portal and asked over the bus.
TEST_F(PortalDesktop, TheProgramHearsItsKeysThroughThePortal) {
    WorkDir dir(config_with({{"button/btn3_time", "3"}}));
    Program timer({}, environment());
    ASSERT_EQ(wait_for_windows(1).size(), 1u);
    ASSERT_TRUE(wait_until([&] { return keys_held_by_portal(); }, 20s)) << stack_->log();
    press("ctrl+alt", "3");
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running .*", environment()))
        << timer_status(PROGRAM_PATH, environment());
    EXPECT_EQ(timer.errors().find("using X11 grabs"), std::string::npos) << timer.errors();
}

// The portal's frontend crashes while the timer runs: the keys come back with the next frontend,
// whether the bus starts one when the timer asks for it or the desktop restarts it.
TEST_F(PortalDesktop, TheKeysComeBackAfterThePortalRestarts) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}, {"button/btn2_time", "2"}}));
    Program timer({}, environment());
    ASSERT_EQ(wait_for_windows(1).size(), 1u);
    ASSERT_TRUE(wait_until([&] { return keys_held_by_portal(); }, 20s)) << stack_->log();
    press("ctrl+alt", "1");
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (01:00|00:5.)", environment()));

    stack_->kill_frontend();
    press("ctrl+alt", "9");  // whatever holds the keys now, nothing breaks
    ASSERT_TRUE(stack_->ensure_frontend()) << stack_->problem();
    EXPECT_TRUE(wait_until(
        [&] {
            press("ctrl+alt", "2");
            return wait_for_timer_status(PROGRAM_PATH, "running (02:00|01:5.)", environment(), {},
                                         1s);
        },
        30s))
        << timer_status(PROGRAM_PATH, environment()) << "\n"
        << timer.errors();
}

// Asked for the portal where the bus has none: the keys fall back to X11 grabs and still work.
TEST(PortalMissing, TheKeysFallBackToX11Grabs) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    const ScopedEnv path("WBTIMER_HOT_KEYS", "portal");
    TestTimer timer;
    timer.open_window();
    const bool worked = wait_until(
        [&] {
            press("ctrl+alt", "1");
            return wait_until([&] { return timer.countdown().state() == CountdownState::Running; },
                              1s);
        },
        20s);
    EXPECT_TRUE(worked);
    close_all_windows();
}

// A portal that leaves the bus for good, with nothing on the bus to start another: the keys fall
// back to X11 grabs, which work.
TEST(PortalGone, TheKeysFallBackToX11Grabs) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const ScopedEnv path("WBTIMER_HOT_KEYS", "portal");
    auto portal = std::make_unique<FakeShortcutsPortal>(bus, FakeShortcutsPortal::Behaviour{});
    ASSERT_TRUE(portal->ok());
    WorkDir dir(config_with({{"button/btn1_time", "1"}, {"button/btn2_time", "2"}}));
    TestTimer timer;
    timer.open_window();
    ASSERT_TRUE(wait_until([&] { return !portal->session_handle.empty(); }));
    portal->emit_activated(portal->session_handle, "timer-1@CTRL+ALT+1");
    ASSERT_TRUE(wait_until([&] { return timer.countdown().minutes_text() == "1"; }));

    portal.reset();
    EXPECT_TRUE(wait_until(
        [&] {
            press("ctrl+alt", "2");
            return wait_until([&] { return timer.countdown().minutes_text() == "2"; }, 1s);
        },
        20s));
    close_all_windows();
}

}  // namespace
