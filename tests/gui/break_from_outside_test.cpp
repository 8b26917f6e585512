// The break screen's postpone and skip from outside: --postpone and --skip through the session
// bus to the real program, which answers with the reason where the mode or the state does not
// allow them (exit 1, one line), and the bus's BreakScreen property that says whether it shows.
#include <gtest/gtest.h>

#include <string>

#include "command.h"
#include "control_interface.h"
#include "gui_test_support.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

// Whether the timer of folder says its break screen shows: "true", "false", or what went wrong.
std::string break_screen_property(const std::string& folder) {
    std::string out;
    run("gdbus call --session --dest " + control::bus_name_for(folder) +
            " --object-path /org/wbtimer/timer --method org.freedesktop.DBus.Properties.Get"
            " org.wbtimer.timer.Control BreakScreen 2>&1",
        &out);
    if (out.find("<true>") != std::string::npos) return "true";
    if (out.find("<false>") != std::string::npos) return "false";
    return out;
}

// What a command says and how it ends.
struct Said {
    int exit_code;
    std::string errors;
};

Said command(const std::string& option) {
    Program program({option});
    const int code = program.exit_code();
    return {code, program.errors()};
}

TEST(BreakFromOutside, RefusedWithTheReason) {
    const struct {
        const char* mode;
        const char* start;  // the preset started first; nullptr for none
        const char* option;
        const char* reason;
    } cases[] = {
        {"off", "2", "--skip", "the break screen is off"},
        {"off", "2", "--postpone", "the break screen is off"},
        {"gentle", nullptr, "--skip", "no break runs or is offered"},
        {"gentle", "1", "--skip", "no break runs or is offered"},
        // A break begun by itself from a preset follows no work: nothing to postpone.
        {"gentle", "2", "--postpone", "no break runs or is offered"},
        {"strict", "2", "--skip", "the break screen's mode does not allow it"},
        {"strict", "2", "--postpone", "the break screen's mode does not allow it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.option);
        WorkDir dir(config_with({{"break_screen/mode", c.mode}}));
        Program timer;
        ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
        if (c.start != nullptr) {
            ASSERT_EQ(Program({"--start", c.start}).exit_code(), 0);
            ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running .*"));
        }
        const Said said = command(c.option);
        EXPECT_EQ(said.exit_code, 1);
        EXPECT_NE(said.errors.find(c.reason), std::string::npos) << said.errors;
        EXPECT_EQ(std::count(said.errors.begin(), said.errors.end(), '\n'), 1) << said.errors;
    }
    const Said none = command("--skip");
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_NE(none.errors.find("no timer runs"), std::string::npos) << none.errors;
}

// Work of no minutes ends at once, and its break starts by itself under the screen: postponed,
// the work goes on for the postpone's minutes and the screen goes; skipped, the break ends.
TEST(BreakFromOutside, PostponeAndSkipTheBreakOfWorkThatEnded) {
    WorkDir dir(config_with({{"break_screen/mode", "gentle"},
                             {"button/btn1_time", "0"},
                             {"break_screen/postpone_minutes", "7"},
                             {"cycle/auto_start_breaks", "True"}}));
    Program timer;
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    EXPECT_EQ(break_screen_property(dir.path()), "false");
    ASSERT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running 0[45]:..")) << "no break began";
    EXPECT_TRUE(wait_until([&] { return break_screen_property(dir.path()) == "true"; }));
    const Said postponed = command("--postpone");
    EXPECT_EQ(postponed.exit_code, 0) << postponed.errors;
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (07:00|06:[45].)"))
        << timer_status(PROGRAM_PATH);
    EXPECT_TRUE(wait_until([&] { return break_screen_property(dir.path()) == "false"; }));
    EXPECT_EQ(timer_next_period(PROGRAM_PATH), "short-break");

    // The break again, at once from a preset, then skipped.
    ASSERT_EQ(Program({"--start", "2"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return break_screen_property(dir.path()) == "true"; }));
    const Said skipped = command("--skip");
    EXPECT_EQ(skipped.exit_code, 0) << skipped.errors;
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00"))
        << timer_status(PROGRAM_PATH);
    EXPECT_TRUE(wait_until([&] { return break_screen_property(dir.path()) == "false"; }));
}

}  // namespace
