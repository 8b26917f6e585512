// The real program as a user starts it: one copy per folder, control from the command line and
// the session bus, and hostile config files.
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

    // A copy in another folder runs beside it.
    WorkDir other(config_with({}));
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
    for (int i = 0; i < 100; ++i, ::usleep(20000)) {
        if (ChildProcess({"flock", "-n", dir.path(), "true"}).exit_code() != 0) break;
    }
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
    for (int attempt = 0; attempt < 20 && (!impostor || impostor->pid() != reused); ++attempt) {
        std::ofstream("/proc/sys/kernel/ns_last_pid") << reused - 1;
        impostor = std::make_unique<ChildProcess>(std::vector<std::string>{"sleep", "60"});
    }
    ASSERT_EQ(impostor->pid(), reused) << "the process id was taken by another process";

    Program next;
    EXPECT_EQ(wait_for_windows(1).size(), 1u);
    EXPECT_FALSE(next.wait(300ms));
}

TEST(CommandLine, ControlsTheTimerOfItsFolder) {
    WorkDir dir(config_with({{"button/btn2_time", "5"}}));
    const WindowManager wm;

    // Nothing runs here yet.
    Program status({"--status"});
    EXPECT_EQ(status.exit_code(), 1);
    EXPECT_NE(status.errors().find("no timer runs"), std::string::npos);
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 1);

    // --start starts the program, then the preset.
    Program timer({"--start", "2"});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (05:00|04:[45].)"))
        << timer_status(PROGRAM_PATH);
    EXPECT_FALSE(timer.wait(0ms));

    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    const std::string paused = timer_status(PROGRAM_PATH);
    EXPECT_EQ(paused.rfind("paused ", 0), 0u) << paused;
    ::usleep(1500000);
    EXPECT_EQ(timer_status(PROGRAM_PATH), paused);
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    EXPECT_EQ(timer_status(PROGRAM_PATH).rfind("running ", 0), 0u);

    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"))
        << timer_status(PROGRAM_PATH);

    // --show brings a minimised window back.
    const auto windows = wait_for_windows(1);
    ASSERT_EQ(windows.size(), 1u);
    run("timeout 10 xdotool windowminimize --sync " + windows[0]);
    ASSERT_TRUE(wait_for_windows(0).empty());
    EXPECT_EQ(Program({"--show"}).exit_code(), 0);
    EXPECT_EQ(wait_for_windows(1), windows);
}

TEST(Program, AnswersWhileTheEndSoundPlaysAndTheLogIsStoredBeforeIt) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "1"}}));
    // A sound far longer than the test, played in real time into a file.
    const std::string sound = read_file(std::string(SOURCE_DIR) + "/sound/sound1.wav");
    std::string longer = sound;
    while (longer.size() < 10 * sound.size()) longer += sound.substr(44);
    // A sound/ of the folder's own: through the link, the source tree's file would be replaced.
    std::filesystem::remove(dir.file("sound"));
    std::filesystem::create_directory(dir.file("sound"));
    write_file(dir.file("sound/sound1.wav"), longer);
    const std::string recording = dir.file("played.raw");
    Program timer({"--start", "1"}, {{"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", recording},
                                     {"SDL_DISKAUDIODELAY", ""}});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00"));
    for (int i = 0; i < 100 && !std::filesystem::exists(recording); ++i) ::usleep(50000);
    ASSERT_TRUE(std::filesystem::exists(recording));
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

// Whether some process started a session bus of its own (dbus-launch --autolaunch).
bool a_bus_was_autolaunched() {
    std::string found;
    run("pgrep -f -- '[-]-autolaunch' 2>/dev/null", &found);
    return !found.empty();
}

TEST(CommandLine, FindsTheBusWithoutStartingOne) {
    WorkDir dir(config_with({}));
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    Program timer({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(bus.wait_for_name(control::bus_name_for(dir.path())));

    // No address and no $XDG_RUNTIME_DIR/bus: an answer at once, with the reason.
    const TestDir empty_runtime;
    Program blind({"--status"},
                  {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", empty_runtime.path()}},
                  dir.path());
    EXPECT_EQ(blind.exit_code(5s), 1);
    EXPECT_NE(blind.errors().find("no session bus"), std::string::npos) << blind.errors();
    EXPECT_FALSE(a_bus_was_autolaunched());

    // The bus at $XDG_RUNTIME_DIR/bus is the session's.
    const TestDir runtime;
    const std::string socket = bus.address().substr(bus.address().find("path=") + 5);
    std::filesystem::create_symlink(socket.substr(0, socket.find(',')), runtime.file("bus"));
    Program status({"--status"},
                   {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", runtime.path()}},
                   dir.path());
    EXPECT_EQ(status.exit_code(), 0) << status.errors();
    EXPECT_EQ(status.output(), "idle 00:00\nnext work\n");
}

TEST(CommandLine, WithoutADisplayOrABusOneClearLine) {
    WorkDir dir(config_with({}));
    const TestDir empty_runtime;
    const std::map<std::string, std::string> nothing = {{"DISPLAY", ""},
                                                        {"DBUS_SESSION_BUS_ADDRESS", ""},
                                                        {"XDG_RUNTIME_DIR", empty_runtime.path()}};
    // No timer here: there is nothing to run one on.
    {
        Program start({"--start", "1"}, nothing);
        EXPECT_EQ(start.exit_code(), 1);
        const std::string said = start.errors();
        EXPECT_NE(said.find("cannot open the display"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // A timer runs here, out of reach.
    Program timer;
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--show"}}) {
        Program again(arguments, nothing);
        EXPECT_EQ(again.exit_code(), 1);
        const std::string said = again.errors();
        EXPECT_NE(said.find("cannot reach the timer"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(a_bus_was_autolaunched());
}

TEST(CommandLine, ArgumentsAndUsage) {
    WorkDir dir(config_with({}));
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        bool usage_on_output;  // else on errors
    };
    const Case cases[] = {
        {{"--help"}, 0, true},     {{"--start"}, 2, false}, {{"--start", "4"}, 2, false},
        {{"--start=0"}, 2, false}, {{"--stop"}, 2, false},  {{"--toggle", "--status"}, 2, false},
        {{"status"}, 2, false},
    };
    for (const Case& c : cases) {
        Program program(c.arguments);
        EXPECT_EQ(program.exit_code(), c.exit_code) << c.arguments[0];
        const std::string shown = c.usage_on_output ? program.output() : program.errors();
        EXPECT_NE(shown.find("Usage: wbtimer"), std::string::npos) << c.arguments[0];
    }
    EXPECT_TRUE(wait_for_windows(0).empty());
}

TEST(CommandLine, TimersInTwoFoldersStayApart) {
    WorkDir first(config_with({}));
    WorkDir second(config_with({{"button/btn3_time", "7"}}));
    Program a({"--start", "1"}, {}, first.path());
    Program b({}, {}, second.path());
    ASSERT_EQ(wait_for_windows(2).size(), 2u);
    EXPECT_EQ(Program({"--start", "3"}, {}, second.path()).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (07:00|06:[45].)"));
    ::chdir(first.path().c_str());
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"));
    ::chdir(second.path().c_str());
}

// A panel applet follows the time without polling: every change comes as a signal.
// One PropertiesChanged signal of the control interface.
struct Announcement {
    std::vector<std::string> names;
    std::string state;
    std::int64_t ends_at = -1;
    std::uint32_t remaining = 0;
    std::int64_t heard_at = 0;  // microseconds since 1970
};

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(ControlBus, AnnouncesTheStateAndTheEndNotTheTicks) {
    WorkDir dir(config_with({{"button/btn1_time", "1"}}));
    Program timer;
    ASSERT_EQ(wait_for_windows(1).size(), 1u);
    const std::string name = control::bus_name_for(dir.path());

    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    std::vector<Announcement> heard;
    const auto on_changed = [](GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
        Announcement a;
        a.heard_at = now_us();
        GVariant* changed = g_variant_get_child_value(parameters, 1);
        GVariantIter iter;
        g_variant_iter_init(&iter, changed);
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        while (g_variant_iter_loop(&iter, "{&sv}", &key, &value)) a.names.push_back(key);
        const gchar* state = nullptr;
        if (g_variant_lookup(changed, "State", "&s", &state)) a.state = state;
        g_variant_lookup(changed, "EndsAt", "x", &a.ends_at);
        g_variant_lookup(changed, "Remaining", "u", &a.remaining);
        g_variant_unref(changed);
        static_cast<std::vector<Announcement>*>(data)->push_back(a);
    };
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus, name.c_str(), "org.freedesktop.DBus.Properties", "PropertiesChanged",
        control::kObjectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_changed, &heard, nullptr);
    const auto property = [&](const char* which) -> std::string {
        std::string out;
        run("gdbus call --session --dest " + name +
                " --object-path /org/wbtimer/timer --method org.freedesktop.DBus.Properties.Get"
                " org.wbtimer.timer.Control " +
                which,
            &out);
        return out;
    };

    const std::int64_t asked = now_us();
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return !heard.empty(); }, 6s));
    // A minute and the second before the first tick, counted from the start.
    EXPECT_EQ(heard[0].state, "running");
    EXPECT_GE(heard[0].ends_at, asked + 61'000'000);
    EXPECT_LE(heard[0].ends_at, heard[0].heard_at + 61'000'000);
    EXPECT_EQ(heard[0].remaining, 60u);
    // The ticks go by without a word, yet the time can be read.
    ASSERT_TRUE(
        wait_until([&] { return property("Time").find("00:59") != std::string::npos; }, 6s));
    EXPECT_EQ(heard.size(), 1u);

    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1].state, "paused");
    EXPECT_EQ(heard[1].ends_at, 0);
    EXPECT_GE(heard[1].remaining, 50u);
    EXPECT_LE(heard[1].remaining, 59u);
    EXPECT_NE(property("Remaining").find(std::to_string(heard[1].remaining)), std::string::npos);
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[2].state, "running");
    // Resumed: the rest of the time from now, and the second before the next tick.
    EXPECT_LE(heard[2].ends_at, heard[2].heard_at + (heard[1].remaining + 1) * 1'000'000LL);
    EXPECT_GE(heard[2].ends_at, heard[2].heard_at + (heard[1].remaining - 1) * 1'000'000LL);
    for (const Announcement& a : heard) {
        EXPECT_FALSE(a.names.empty()) << "an empty change list";
        EXPECT_EQ(std::count(a.names.begin(), a.names.end(), "Time"), 0);
    }

    std::string xml;
    run("gdbus introspect --session --xml --dest " + name + " --object-path /org/wbtimer/timer",
        &xml);
    EXPECT_NE(xml.find("org.wbtimer.timer.Control"), std::string::npos);
    EXPECT_NE(xml.find("EndsAt"), std::string::npos);
    for (const char* preset : {"0", "4", "7"}) {
        std::string refused;
        EXPECT_NE(run("gdbus call --session --dest " + name +
                          " --object-path /org/wbtimer/timer"
                          " --method org.wbtimer.timer.Control.Start " +
                          preset + " 2>&1",
                      &refused),
                  0)
            << preset;
        EXPECT_NE(refused.find("InvalidArgs"), std::string::npos) << preset << ": " << refused;
    }

    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_object_unref(bus);
}

// Started on something that is no file in place of config.ini, it neither hangs nor ends: the
// window and one message come up, and the thing is left as it was.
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
        for (int i = 0; i < 100 && env.find("\nPATH=") == std::string::npos; ++i, ::usleep(50000)) {
            env = "\n" + read_file(dir.file("env"));
        }
        ASSERT_NE(env.find("\nPATH="), std::string::npos) << "help was not launched";
        if (given) {
            EXPECT_NE(env.find("\nGDK_GL=" + *given + "\n"), std::string::npos) << env;
        } else {
            EXPECT_EQ(env.find("\nGDK_GL="), std::string::npos) << env;
        }
    }
}

}  // namespace
