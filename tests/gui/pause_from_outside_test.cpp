// The real program's pause for a while from outside (the command line and the session bus, and
// what --status says of it), and its hooks, which run from its first command on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "control_interface.h"
#include "gui_test_support.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

std::string status_lines() {
    std::string out;
    run("'" PROGRAM_PATH "' --status", &out);
    return out;
}

std::string bus_call(const std::string& folder, const std::string& method_and_arguments) {
    std::string out;
    run("gdbus call --session --dest " + control::bus_name_for(folder) +
            " --object-path /org/wbtimer/timer --method " + method_and_arguments + " 2>&1",
        &out);
    return out;
}

TEST(PauseFromOutside, TheCommandLineAndTheBusPauseForAWhileAndStatusSaysUntilWhen) {
    WorkDir dir(config_with({}));
    Program no_timer({"--pause-for", "30"});
    EXPECT_EQ(no_timer.exit_code(), 1);
    EXPECT_NE(no_timer.errors().find("no timer runs"), std::string::npos) << no_timer.errors();

    Program timer({"--start", "1"});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"));
    Program pause({"--pause-for", "30"});
    EXPECT_EQ(pause.exit_code(), 0) << pause.errors();
    // Until when, on the local clock with its offset, in a line after the two there were.
    const std::string said = status_lines();
    EXPECT_TRUE(std::regex_match(
        said, std::regex("paused (25:00|24:[45].)\nnext short-break\nuntil "
                         "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\n")))
        << said;
    EXPECT_EQ(bus_call(dir.path(),
                       "org.freedesktop.DBus.Properties.Get org.wbtimer.timer.Control "
                       "PauseReason"),
              "(<'for-a-while'>,)\n");
    const std::string until = bus_call(
        dir.path(), "org.freedesktop.DBus.Properties.Get org.wbtimer.timer.Control PausedUntil");
    std::smatch micros;
    ASSERT_TRUE(std::regex_search(until, micros, std::regex("int64 (\\d+)"))) << until;
    const auto ends = std::chrono::system_clock::time_point(
        std::chrono::microseconds(std::stoll(micros[1].str())));
    EXPECT_LE(std::chrono::abs(ends - (std::chrono::system_clock::now() + 30min)), 10s);

    // Wrong minutes and times are refused where they are given.
    EXPECT_EQ(Program({"--pause-for", "0"}).exit_code(), 2);
    EXPECT_EQ(Program({"--pause-until", "25:00"}).exit_code(), 2);
    EXPECT_NE(bus_call(dir.path(), "org.wbtimer.timer.Control.PauseFor 0").find("InvalidArgs"),
              std::string::npos);
    EXPECT_NE(bus_call(dir.path(), "org.wbtimer.timer.Control.PauseUntil '9 o'\"'\"'clock'")
                  .find("InvalidArgs"),
              std::string::npos);
    EXPECT_EQ(bus_call(dir.path(), "org.wbtimer.timer.Control.PauseUntil '23:59'"), "()\n");
    EXPECT_NE(status_lines().find("\nuntil "), std::string::npos);

    // The user's resume ends it: the status is as it always was.
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running .*"));
    EXPECT_TRUE(
        std::regex_match(status_lines(), std::regex("running \\d\\d:\\d\\d\nnext short-break\n")))
        << status_lines();
    EXPECT_EQ(Program({"--quit"}).exit_code(), 0);
    EXPECT_TRUE(timer.wait(10s));
}

// A hook in the folder runs at the program's first command: the runner is there before it.
TEST(ProgramHooks, TheFirstCommandsStartRunsItsHook) {
    WorkDir dir(config_with({}));
    std::filesystem::create_directories("hooks");
    write_file("hooks/work-started",
               "#!/bin/sh\nprintf '%s %s' \"$WBTIMER_EVENT\" \"$WBTIMER_STARTED_BY\" > started\n");
    ::chmod("hooks/work-started", 0755);
    Program timer({"--start", "1"});
    EXPECT_TRUE(wait_until([] { return std::filesystem::exists("started"); }, 20s));
    EXPECT_TRUE(wait_until([] { return read_file("started") == "work-started command-line"; }))
        << read_file("started");
    EXPECT_EQ(Program({"--quit"}).exit_code(), 0);
    EXPECT_TRUE(timer.wait(10s));
}

}  // namespace
