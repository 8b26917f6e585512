// The real program on a real Wayland compositor with no X server: a native client, reached from
// the command line and the bus, shown again by a second start with the token a launcher gave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fake_shortcuts_portal.h"
#include "gui_test_support.h"
#include "ini_file.h"
#include "private_bus.h"
#include "sway_session.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kMainTitle = "なぎタイマー";

// The program's environment with no display at all: an empty value unsets the variable.
const std::map<std::string, std::string> kNoDisplay = {
    {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}, {"WAYLAND_SOCKET", ""}};

std::map<std::string, std::string> with(std::map<std::string, std::string> environment,
                                        const std::map<std::string, std::string>& more) {
    for (const auto& [name, value] : more) environment[name] = value;
    return environment;
}

// The timer on a bus with a shortcuts portal, as a desktop that has one: the keys go there, and
// no box stands in front of the window.
class WaylandProgram : public ::testing::Test {
protected:
    std::map<std::string, std::string> environment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", bus_.address()}};
    }
    // The timer's main window, once mapped.
    SwayWindow main_window_of(const Program& timer) {
        const auto windows = wait_for_windows_of(timer.pid(), 1, kMainTitle);
        EXPECT_EQ(windows.size(), 1u) << "the main window is not mapped";
        return windows.empty() ? SwayWindow{} : windows[0];
    }

    PrivateBus bus_;
    FakeShortcutsPortal portal_{bus_, {}};
};

TEST_F(WaylandProgram, IsANativeClientThatDrawsAndNamesItsDesktopEntry) {
    WorkDir dir(config_with({}));
    Program timer({}, environment());
    const SwayWindow main = main_window_of(timer);
    EXPECT_EQ(main.shell, "xdg_shell");
    EXPECT_EQ(main.app_id, "org.wbtimer.timer");
    EXPECT_TRUE(
        wait_until([&] { return draws(picture_of(main, "wayland_program_main")); }, 5s, 100ms));
    picture_of_output("wayland_program_output");
    // The keys went to the portal: no refusal to tell.
    EXPECT_TRUE(wait_until([&] { return portal_.calls.size() >= 3; }, 10s));
    wait_for(300ms);
    EXPECT_EQ(windows_of(timer.pid()).size(), 1u);
}

// The command line reaches the timer over the bus, from a terminal with no display as well.
TEST_F(WaylandProgram, TheCommandLineReachesTheTimerWithOrWithoutADisplay) {
    WorkDir dir(config_with({}));
    Program timer({}, environment());
    main_window_of(timer);
    for (const auto& display : {std::map<std::string, std::string>{}, kNoDisplay}) {
        const auto env = with(environment(), display);
        SCOPED_TRACE(display.empty() ? "with a display" : "without a display");
        EXPECT_EQ(Program({"--start", "1"}, env).exit_code(), 0);
        EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running 2[45]:[0-9][0-9]", env));
        EXPECT_EQ(Program({"--toggle"}, env).exit_code(), 0);
        EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "paused 2[45]:[0-9][0-9]", env));
        EXPECT_EQ(Program({"--start", "2"}, env).exit_code(), 0);
        EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running 0[45]:[0-9][0-9]", env));
    }
    EXPECT_TRUE(timer.running());
}

// --stats and the end of a countdown open their windows on the compositor too.
TEST_F(WaylandProgram, StatisticsAndTheEndMessageMapAndDraw) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    Program timer({"--stats"}, environment());
    const auto statistics = wait_for_windows_of(timer.pid(), 1, "統計");
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics[0].shell, "xdg_shell");
    EXPECT_TRUE(wait_until(
        [&] { return draws(picture_of(statistics[0], "wayland_program_statistics")); }, 5s, 100ms));

    // Preset 1 lasts no time here, and ends with the message.
    EXPECT_EQ(Program({"--start", "1"}, environment()).exit_code(), 0);
    const auto popup = wait_for_windows_of(timer.pid(), 1, "タイマー終了");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0].shell, "xdg_shell");
    EXPECT_TRUE(
        wait_until([&] { return draws(picture_of(popup[0], "wayland_program_end")); }, 5s, 100ms));
    EXPECT_EQ(timer_status(PROGRAM_PATH, environment()), "finished 00:00");
}

// A second start, as a launcher starts it with a token of the compositor's, brings the running
// timer's window back in front instead of starting another timer. The compositor honours a
// request only with a valid token: the window coming forward shows the token went all the way.
TEST_F(WaylandProgram, ASecondStartShowsTheRunningOneWithItsActivationToken) {
    WorkDir dir(config_with({}));
    Program first({}, environment());
    main_window_of(first);
    // Out of sight: on a workspace that is not shown.
    ASSERT_TRUE(sway_command("[pid=" + std::to_string(first.pid()) + "] move to workspace 2"));
    ASSERT_TRUE(wait_until(
        [&] {
            const auto w = windows_of(first.pid(), kMainTitle);
            return w.size() == 1 && !w[0].visible;
        },
        5s, 100ms));

    // Without a token the compositor leaves it where it is: what brings it is the token.
    EXPECT_EQ(Program({}, environment()).exit_code(), 0);
    wait_for(500ms);
    EXPECT_FALSE(windows_of(first.pid(), kMainTitle).at(0).visible);

    std::string token;
    ASSERT_EQ(run(WAYLAND_TEST_BIN_DIR "/activation_token", &token), 0);
    token = token.substr(0, token.find('\n'));
    ASSERT_FALSE(token.empty());
    Program second({}, with(environment(), {{"XDG_ACTIVATION_TOKEN", token}}));
    EXPECT_EQ(second.exit_code(), 0) << second.errors();

    EXPECT_TRUE(wait_until(
        [&] {
            const auto w = windows_of(first.pid(), kMainTitle);
            return w.size() == 1 && w[0].visible && w[0].focused;
        },
        5s, 100ms))
        << "the running timer's window did not come forward";
    // One timer, with one window.
    EXPECT_EQ(windows_of(second.pid()).size(), 0u);
    EXPECT_EQ(windows_of(first.pid()).size(), 1u);
    EXPECT_TRUE(first.running());
}

// Without a portal the keys cannot be had on Wayland: told once in this folder, in a box and on
// the terminal, and the timer runs on; at the next start only the terminal and the settings say
// it again.
TEST(WaylandDesktopWithout, APortalTheKeysAreToldRefused) {
    WorkDir dir(config_with({}));
    {
        Program timer;
        const auto windows = wait_for_windows_of(timer.pid(), 2, kMainTitle);
        ASSERT_EQ(windows.size(), 2u) << "the main window and the box";
        // The box is the wider of the two.
        const SwayWindow& box = windows[0].width > windows[1].width ? windows[0] : windows[1];
        picture_of(box, "wayland_no_shortcuts_box");
        wait_for(300ms);
        EXPECT_TRUE(timer.running());
        timer.stop();
        const std::string said = timer.errors();
        EXPECT_NE(said.find("a Wayland display grants no grabs"), std::string::npos) << said;
    }
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("ui", "told_no_shortcuts"), "True");
    Program again;
    ASSERT_EQ(wait_for_windows_of(again.pid(), 1, kMainTitle).size(), 1u);
    wait_for(500ms);
    EXPECT_EQ(windows_of(again.pid()).size(), 1u) << "the box came again";
    again.stop();
    EXPECT_NE(again.errors().find("a Wayland display grants no grabs"), std::string::npos);
}

// Neither a Wayland nor an X display: said once, in the user's language, and nothing else starts.
TEST(WaylandDesktopWithout, ADisplayTheStartSaysSoOnce) {
    WorkDir dir(config_with({}));
    const struct {
        const char* language;
        std::vector<std::string> phrases;  // each said once
        const char* not_said;
    } languages[] = {{"C", {"画面を開けません", "cannot open the display"}, ""},
                     {"en_US.UTF-8", {"cannot open the display"}, "画面"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        Program start({},
                      with(kNoDisplay, {{"LANG", l.language}, {"LC_ALL", ""}, {"LANGUAGE", ""}}));
        EXPECT_EQ(start.exit_code(), 1);
        const std::string said = start.errors();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        for (const std::string& phrase : l.phrases) {
            const auto first = said.find(phrase);
            ASSERT_NE(first, std::string::npos) << said;
            EXPECT_EQ(said.find(phrase, first + 1), std::string::npos) << "said twice: " << said;
        }
        if (*l.not_said != '\0') {
            EXPECT_EQ(said.find(l.not_said), std::string::npos) << said;
        }
        EXPECT_NE(said.find("no Wayland display (WAYLAND_DISPLAY is not set)"), std::string::npos)
            << said;
        EXPECT_NE(said.find("no X display (DISPLAY is not set)"), std::string::npos) << said;
    }
    // --status and --export need no display.
    EXPECT_EQ(Program({"--status"}, kNoDisplay).errors().find("画面"), std::string::npos);
    EXPECT_EQ(Program({"--export"}, kNoDisplay).errors().find("画面"), std::string::npos);
}

// The real program's break screen on both outputs: a break from the command line covers them,
// and --skip from the command line takes it away.
TEST_F(WaylandProgram, TheBreakScreenCoversBothOutputsAndGoesWithASkip) {
    ASSERT_TRUE(sway_command("create_output"));
    ASSERT_TRUE(wait_until([] { return sway_outputs().size() == 2; }));
    WorkDir dir(config_with({{"break_screen/mode", "gentle"}}));
    Program timer({}, environment());
    main_window_of(timer);
    ASSERT_EQ(Program({"--start", "2"}, environment()).exit_code(), 0);
    // The screen's ground, with the break on one output and dimmed on the other.
    const auto covered = [] {
        int ground = 0;
        int dimmed = 0;
        for (const SwayOutput& output : sway_outputs()) {
            ground +=
                picture_of_output(output.name, 0x1e2a33, "wayland_program_break_" + output.name)
                    .of_colour > 0.8;
            dimmed +=
                picture_of_output(output.name, 0x0b0f12, "wayland_program_break_" + output.name)
                    .of_colour > 0.99;
        }
        return ground == 1 && dimmed == 1;
    };
    EXPECT_TRUE(wait_until(covered, 10s, 200ms)) << "both outputs not covered";
    ASSERT_EQ(Program({"--skip"}, environment()).exit_code(), 0);
    EXPECT_TRUE(wait_until([&] { return !covered(); }, 10s, 200ms)) << "the screen stayed";
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00", environment()));
}

}  // namespace
