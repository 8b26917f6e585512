// The real program and its sound libraries: neither SDL nor SDL_mixer is mapped until the first
// sound plays, so that a start, and a timer that never plays a sound, pay nothing for them.
#include <gtest/gtest.h>

#include <string>

#include "gui_test_support.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

bool maps(pid_t pid, const std::string& library) {
    return read_file("/proc/" + std::to_string(pid) + "/maps").find(library) != std::string::npos;
}

TEST(ProgramSounds, TheSoundLibrariesComeWithTheFirstSound) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    Program timer({}, {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(wait_for_windows(1).size(), 1u);
    EXPECT_FALSE(maps(timer.pid(), "libSDL2-2.0.so"));
    EXPECT_FALSE(maps(timer.pid(), "libSDL2_mixer-2.0.so"));

    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00"));
    EXPECT_TRUE(wait_until([&] { return maps(timer.pid(), "libSDL2_mixer-2.0.so"); }, 10s, 50ms));
    EXPECT_TRUE(maps(timer.pid(), "libSDL2-2.0.so"));
}

}  // namespace
