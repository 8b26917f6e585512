#include "command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> arguments;
    Command command;
    int preset;
};

TEST(CommandLine, ParsesEachCommandAndRefusesTheRest) {
    const Case cases[] = {
        {{}, Command::Run, 0},
        {{"--start", "1"}, Command::Start, 1},
        {{"--start", "3"}, Command::Start, 3},
        {{"--start=2"}, Command::Start, 2},
        {{"--toggle"}, Command::Toggle, 0},
        {{"--show"}, Command::Show, 0},
        {{"--status"}, Command::Status, 0},
        {{"--help"}, Command::Help, 0},
        {{"-h"}, Command::Help, 0},
        {{"--start"}, Command::Invalid, 0},
        {{"--start", "0"}, Command::Invalid, 0},
        {{"--start", "4"}, Command::Invalid, 0},
        {{"--start", "01"}, Command::Invalid, 0},
        {{"--start", "１"}, Command::Invalid, 0},
        {{"--start="}, Command::Invalid, 0},
        {{"--toggle", "--status"}, Command::Invalid, 0},
        {{"--start", "1", "--start", "2"}, Command::Invalid, 0},
        {{"--Toggle"}, Command::Invalid, 0},
        {{"toggle"}, Command::Invalid, 0},
        {{""}, Command::Invalid, 0},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "'" + a + "' ";
        const ParsedCommand parsed = parse_command_line(c.arguments);
        EXPECT_EQ(parsed.command, c.command) << shown;
        EXPECT_EQ(parsed.preset, c.preset) << shown;
        EXPECT_EQ(parsed.error.empty(), c.command != Command::Invalid) << shown;
    }
}

}  // namespace
