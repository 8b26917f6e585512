// The real program as a user starts it: one copy per folder, a copy that ended badly, the end
// sound, hostile config files.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "control_interface.h"
#include "gui_test_support.h"
#include "ini_file.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "timer_status.h"
#include "x_window.h"

namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kNoSessionBus = {
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}};

// A second start in the same folder, over the session bus or, without one, through the X server.
struct SecondStart {
    const char* name;
    std::map<std::string, std::string> environment;
};

void PrintTo(const SecondStart& c, std::ostream* os) { *os << c.name; }

class SecondStarts : public ::testing::TestWithParam<SecondStart> {};

TEST_P(SecondStarts, ShowTheFirstAndEnd) {
    const SecondStart& c = GetParam();
    WorkDir dir(config_with({}));
    const WindowManager wm;
    Program first({}, c.environment);
    const auto windows = wait_for_windows(1);
    ASSERT_EQ(windows.size(), 1u);
    run("timeout 10 xdotool windowminimize --sync " + windows[0]);
    ASSERT_TRUE(wait_for_windows(0).empty());

    // Started with another home folder, it is still the same folder's timer.
    TestDir home;
    std::map<std::string, std::string> elsewhere = c.environment;
    elsewhere["HOME"] = home.path();
    Program second({}, elsewhere, dir.path());
    EXPECT_EQ(second.exit_code(), 0) << second.errors();
    // The first copy's window is shown again.
    EXPECT_EQ(wait_for_windows(1), windows);
    ::chdir(dir.path().c_str());

    // A copy in another folder runs beside it (with keys of its own: the first holds Ctrl+Alt).
    WorkDir other(config_with({{"timer/short_shift", "True"}}));
    Program third({}, c.environment);
    EXPECT_EQ(wait_for_windows(2).size(), 2u);
    EXPECT_FALSE(third.wait(300ms));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStarts,
                         ::testing::Values(SecondStart{"over_the_session_bus", {}},
                                           SecondStart{"through_the_x_server", kNoSessionBus}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder is held by something that is no timer, and no bus can say otherwise: the start
// cannot show anything, and says so.
TEST(Program, WhenNothingCanBeShownTheUserIsTold) {
    WorkDir dir(config_with({}));
    ChildProcess holder({"flock", dir.path(), "sleep", "60"});
    wait_until(
        [&] {
            return ChildProcess({"flock", "-n", dir.path(), "true"}).exit_code() != 0;
        },
        2s, 20ms);
    Program start({}, kNoSessionBus);
    const auto box = wait_for_windows(1);
    ASSERT_EQ(box.size(), 1u) << "no message box";
    run(TEST_BIN_DIR "/x_close_window " + box[0]);
    EXPECT_EQ(start.exit_code(), 1);
    EXPECT_NE(start.errors().find(dir.path()), std::string::npos) << start.errors();
}

// A copy that ended without a chance to clean up (killed, or its X server gone at logout) must
// not stop the next start, even once its process id belongs to another process.
TEST(Program, AHardKilledCopyDoesNotStopTheNextStart) {
    WorkDir dir(config_with({}));
    pid_t reused = 0;
    std::unique_ptr<ChildProcess> impostor;
    {
        Program first;
        ASSERT_EQ(wait_for_windows(1).size(), 1u);
        reused = first.pid();
        first.kill(SIGKILL);
        ASSERT_TRUE(first.wait(5s));
    }
    ASSERT_TRUE(wait_for_windows(0).empty());
    // Give the dead copy's process id to an unrelated process, as pid reuse does.
    std::ofstream last_pid("/proc/sys/kernel/ns_last_pid");
    if (!last_pid) GTEST_SKIP() << "cannot choose process ids here (needs root)";
    // Other tests start processes meanwhile: one of theirs may take the id first, which does as
    // well, since any process then holds it.
    const auto held = [&] {
        return (impostor && impostor->pid() == reused) || ::kill(reused, 0) == 0;
    };
    for (int attempt = 0; attempt < 200 && !held(); ++attempt) {
        std::ofstream("/proc/sys/kernel/ns_last_pid") << reused - 1;
        impostor = std::make_unique<ChildProcess>(std::vector<std::string>{"sleep", "60"});
    }
    ASSERT_TRUE(held()) << "no process took the id";

    Program next;
    EXPECT_EQ(wait_for_windows(1).size(), 1u);
    EXPECT_FALSE(next.wait(300ms));
}

TEST(Program, AnswersWhileTheEndSoundPlaysAndTheLogIsStoredBeforeIt) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    // A sound far longer than the test, played in real time into a file.
    const std::string sound = read_file(std::string(SOURCE_DIR) + "/sound/sound1.wav");
    std::string longer = sound;
    while (longer.size() < 10 * sound.size()) longer += sound.substr(44);
    dir.put_sound("sound1.wav", longer);
    const std::string recording = dir.file("played.raw");
    Program timer({"--start", "1"}, {{"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", recording},
                                     {"SDL_DISKAUDIODELAY", ""}});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00"));
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(recording); }, 5s, 50ms));
    // The bus answers while the sound plays.
    EXPECT_EQ(timer_status(PROGRAM_PATH), "finished 00:00");
    // Killed in the middle of the sound, the run is on disk.
    timer.kill(SIGKILL);
    timer.wait(5s);
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("timer_log", "log1").rfind("0分,", 0), 0u);
    EXPECT_LT(std::filesystem::file_size(recording), longer.size() / 2);
}

// Started on something that is no file in place of config.ini, it neither hangs nor ends: the
// window and one message come up, and the thing is left as it was.
// Without a sound device, each end shows the message instead; the terminal hears of it once, in
// the program's own words, and nothing of the sound library's complaints.
TEST(Program, NoSoundDeviceIsSaidOnceAndQuietly) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    // ALSA's default device on a card that is not there, whatever this machine has.
    Program timer({"--start", "1"}, {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "99"}});
    const auto logged = [&] {
        IniFile disk;
        disk.load(dir.file("config.ini"));
        return disk.log_entries().size();
    };
    ASSERT_TRUE(wait_until([&] { return logged() == 1; }, 10s, 50ms));
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return logged() == 2; }, 10s, 50ms));
    ASSERT_TRUE(wait_until([] { return visible_program_windows().size() == 3; }))
        << "the main window and an end message for each end";
    timer.stop();
    const std::string said = timer.errors();
    EXPECT_EQ(said.find("ALSA"), std::string::npos) << said;
    const std::string told = "wbtimer: no sound device; the end message is shown instead\n";
    ASSERT_NE(said.find(told), std::string::npos) << said;
    EXPECT_EQ(said.find(told, said.find(told) + 1), std::string::npos) << "told twice: " << said;
}

TEST(Program, StartsBesideAFolderOrAPipeInPlaceOfTheConfig) {
    for (const bool pipe : {false, true}) {
        WorkDir dir(nullptr);
        const std::string path = dir.file("config.ini");
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(path);
        }
        Program timer;
        EXPECT_EQ(wait_for_windows(2).size(), 2u) << (pipe ? "pipe" : "folder");
        EXPECT_FALSE(timer.wait(300ms));
        EXPECT_EQ(std::filesystem::is_fifo(path), pipe);
        EXPECT_EQ(std::filesystem::is_directory(path), !pipe);
    }
}

// A file set aside shows a message box beside the window; a repaired one just the window.
TEST(Program, StartsOnHostileConfigFiles) {
    const std::pair<std::string, std::size_t> files[] = {
        {std::string("\x00\x01\x02\xFF\xFE garbage \x80", 14), 2},
        {"[timer_log]\nmax = 123456789012345678901234567890\ncurrent = -4\n", 1},
    };
    for (const auto& [file, windows] : files) {
        WorkDir dir(file);
        Program timer;
        EXPECT_EQ(wait_for_windows(windows).size(), windows) << file;
        EXPECT_FALSE(timer.wait(300ms)) << file << " ended the program";
    }
}

// On a display new to GTK, where it would open OpenGL to pick a visual, the timer does not; nor
// does it hand its way of avoiding that to what it launches. Its images need no loader library
// or MIME database either.
TEST(Program, LoadsNoOpenGLNorImageLoaderAndLaunchesHelpWithTheEnvironmentItWasGiven) {
    const std::optional<std::string> given_values[] = {std::nullopt, "gles"};
    for (const auto& given : given_values) {
        SCOPED_TRACE(given.value_or("GDK_GL unset"));
        WorkDir dir(config_with({}));
        const std::string stub_dir = dir.file("stub");
        std::filesystem::create_directory(stub_dir);
        write_file(stub_dir + "/xdg-open", "#!/bin/sh\nenv > \"" + dir.file("env") + "\"\n");
        std::filesystem::permissions(stub_dir + "/xdg-open", std::filesystem::perms::owner_all);
        std::map<std::string, std::string> environment = {
            {"PATH", stub_dir + ":" + std::getenv("PATH")}};
        if (given) {
            environment["GDK_GL"] = *given;
        } else {
            ::unsetenv("GDK_GL");
        }

        // What GTK (this test's own, too) caches on the display to skip the probe next time.
        run("xprop -root -remove GDK_VISUALS");
        Program timer({}, environment);
        const auto windows = wait_for_windows(1);
        ASSERT_EQ(windows.size(), 1u);
        const std::string maps = read_file("/proc/" + std::to_string(timer.pid()) + "/maps");
        for (const char* library :
             {"libGL", "libEGL", "_dri.so", "libLLVM", "libpixbufloader", "mime.cache"}) {
            EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
        }

        // The help button is the last of the four in the bottom row.
        click_bottom_row(windows[0], 3, 4);
        std::string env;
        wait_until(
            [&] {
                env = "\n" + read_file(dir.file("env"));
                return env.find("\nPATH=") != std::string::npos;
            },
            5s, 50ms);
        ASSERT_NE(env.find("\nPATH="), std::string::npos) << "help was not launched";
        if (given) {
            EXPECT_NE(env.find("\nGDK_GL=" + *given + "\n"), std::string::npos) << env;
        } else {
            EXPECT_EQ(env.find("\nGDK_GL="), std::string::npos) << env;
        }
    }
}

}  // namespace
