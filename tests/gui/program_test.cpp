// The real program as a user starts it: one copy per folder, and hostile config files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "gui_test_support.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> wait_for_windows(std::size_t count) {
    std::vector<std::string> windows;
    for (int i = 0; i < 100 && windows.size() != count; ++i, ::usleep(100000)) {
        windows = visible_program_windows();
    }
    return windows;
}

TEST(Program, ASecondCopyInTheSameFolderShowsTheFirstAndEnds) {
    WorkDir dir(config_with({}));
    const WindowManager wm;
    const pid_t first = start_program();
    const auto windows = wait_for_windows(1);
    ASSERT_EQ(windows.size(), 1u);
    run("timeout 10 xdotool windowminimize --sync " + windows[0]);
    ASSERT_TRUE(wait_for_windows(0).empty());

    const pid_t second = start_program();
    const auto status = wait_for_exit(second, 10s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // The first copy's window is shown again.
    EXPECT_EQ(wait_for_windows(1), windows);

    // A copy in another folder runs beside it.
    WorkDir other(config_with({}));
    const pid_t third = start_program();
    EXPECT_EQ(wait_for_windows(2).size(), 2u);
    EXPECT_FALSE(wait_for_exit(third, 300ms));
    stop_program(third);
    stop_program(first);
}

// Each starts, shows its window and stays up.
TEST(Program, StartsOnHostileConfigFiles) {
    std::string sections;
    for (int i = 0; i < 100000; ++i) sections += "[s" + std::to_string(i) + "]\nk = v\n";
    const std::string files[] = {
        std::string("\x00\x01\x02\xFF\xFE garbage \x80", 14),
        "[button]\nbtn1_time = 1\xC3\x28\n",
        "\xEF\xBB\xBF[button]\nbtn1_time = 10\n",
        "[timer]\nend_message = " + std::string(10 * 1024 * 1024, 'x') + "\n",
        sections,
        "btn1_time = 5\n[DEFAULT]\nbtn1_time = 9\n[button]\nbtn1_time = 1\n[button]\nBTN1_TIME = "
        "2\n",
        "[timer_log]\nmax = 123456789012345678901234567890\ncurrent = -4\n",
        "[timer_log]\nmax = 3\ncurrent = 0\n",
        "[timer_log]\nmax = 3\ncurrent = 99\n",
        "[button]\nbtn1_time = 99999999999999999\n[timer]\nend_type = x\nsound = ../../x\n",
    };
    int index = 0;
    for (const std::string& file : files) {
        WorkDir dir(file);
        const pid_t pid = start_program();
        EXPECT_GE(wait_for_windows(1).size(), 1u) << "file " << index;
        EXPECT_FALSE(wait_for_exit(pid, 1s)) << "file " << index << " ended the program";
        stop_program(pid);
        ++index;
    }
}

}  // namespace
