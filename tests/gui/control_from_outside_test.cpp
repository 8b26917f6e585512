// The timer controlled from outside: the command line and the session bus, and what they do
// without a bus or a display.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "control_interface.h"
#include "gui_test_support.h"
#include "ini_file.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "timer_status.h"
#include "x_window.h"

namespace {

using namespace std::chrono_literals;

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
    // Nothing counts toward an end while it is paused.
    std::string ends_at;
    run("gdbus call --session --dest " + control::bus_name_for(dir.path()) +
            " --object-path /org/wbtimer/timer --method org.freedesktop.DBus.Properties.Get "
            "org.wbtimer.timer.Control EndsAt",
        &ends_at);
    EXPECT_EQ(ends_at, "(<int64 0>,)\n");
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    EXPECT_EQ(timer_status(PROGRAM_PATH).rfind("running ", 0), 0u);

    // Asked at once, the new countdown's time, not the old one's.
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    const std::string started = timer_status(PROGRAM_PATH);
    EXPECT_TRUE(std::regex_search(started, std::regex("^running (25:00|24:[45].)"))) << started;

    // --show brings a minimised window back.
    const auto windows = wait_for_windows(1);
    ASSERT_EQ(windows.size(), 1u);
    run("timeout 10 xdotool windowminimize --sync " + windows[0]);
    ASSERT_TRUE(wait_for_windows(0).empty());
    EXPECT_EQ(Program({"--show"}).exit_code(), 0);
    EXPECT_EQ(wait_for_windows(1), windows);
}

// What the programs a test starts carry in their environment, and pass on to whatever they start:
// this test's processes are told from any other program's on the machine by it.
std::pair<std::string, std::string> test_mark() {
    return {"WBTIMER_TEST_MARK", std::to_string(::getpid())};
}

// What a program of the test's daemonizes (dbus-launch --autolaunch forks and leaves) comes to
// the test as its own child, not to the machine's first process: only the test's children are
// then looked at. Each window test runs in a process of its own.
const bool kAdoptsOrphans = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;

// Whether a process this test started started a session bus of its own.
bool a_bus_was_autolaunched() {
    EXPECT_TRUE(kAdoptsOrphans);
    std::string found;
    run("pgrep -P " + std::to_string(::getpid()) + " -f -- '[-]-autolaunch' 2>/dev/null", &found);
    const auto [name, value] = test_mark();
    std::istringstream pids(found);
    for (std::string pid; std::getline(pids, pid);) {
        std::string environment = read_file("/proc/" + pid + "/environ");
        std::replace(environment.begin(), environment.end(), '\0', '\n');
        if (("\n" + environment).find("\n" + name + "=" + value + "\n") != std::string::npos)
            return true;
    }
    return false;
}

// A command given while the first copy is still starting (it holds the folder, its window and its
// bus name are not there yet) waits for it and reaches it.
TEST(CommandLine, ReachesATimerStillStartingUp) {
    WorkDir dir(config_with({{"button/btn2_time", "5"}}));
    Program timer;
    wait_until(
        [&] {
            return ChildProcess({"flock", "-n", dir.path(), "true"}).exit_code() != 0;
        },
        1s, 2ms);
    Program start({"--start", "2"});
    EXPECT_EQ(start.exit_code(), 0) << start.errors();
    Program toggle({"--toggle"});
    EXPECT_EQ(toggle.exit_code(), 0) << toggle.errors();
    // Paused before its first tick, the time is its own.
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "paused (05:00|04:[45].)"))
        << timer_status(PROGRAM_PATH);
}

TEST(CommandLine, FindsTheBusWithoutStartingOne) {
    WorkDir dir(config_with({}));
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    Program timer({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(bus.wait_for_name(control::bus_name_for(dir.path())));

    // No address and no $XDG_RUNTIME_DIR/bus: an answer at once, with the reason.
    const TestDir empty_runtime;
    Program blind(
        {"--status"},
        {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", empty_runtime.path()}, test_mark()},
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

// A GDK_BACKEND set empty or to no backend the toolkit has opens no display: the same one line as
// for any display that cannot open, never the toolkit's own failure.
TEST(CommandLine, ABackendThatAllowsNoneIsADisplayThatCannotOpen) {
    WorkDir dir(config_with({}));
    for (const char* backend : {"GDK_BACKEND=", "GDK_BACKEND=bogus"}) {
        ChildProcess start({"env", backend, PROGRAM_PATH, "--start", "1"},
                           ChildProcess::Options{{test_mark()}, dir.path(), "", -1});
        const auto status = start.wait(10s);
        ASSERT_TRUE(status) << backend;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << backend;
        const std::string said = start.errors();
        EXPECT_NE(said.find("cannot open the display: GDK_BACKEND allows no backend"),
                  std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(CommandLine, WithoutADisplayOrABusOneClearLine) {
    WorkDir dir(config_with({}));
    const TestDir empty_runtime;
    const std::map<std::string, std::string> nothing = {{"DISPLAY", ""},
                                                        {"DBUS_SESSION_BUS_ADDRESS", ""},
                                                        {"XDG_RUNTIME_DIR", empty_runtime.path()},
                                                        test_mark()};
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

// --help prints the usage; a wrong argument says in one line what was wrong, and one more where
// the usage is. --version needs no timer.
TEST(CommandLine, ArgumentsUsageAndVersion) {
    WorkDir dir(config_with({}));
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        const char* output;  // the first line on standard output
        const char* error;   // the first line on standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "使い方 / Usage: wbtimer [--start", ""},
        {{"--version"}, 0, "wbtimer 1.", ""},
        {{"--start"}, 2, "", "wbtimer: --start にはプリセット"},
        {{"--start", "4"}, 2, "", "wbtimer: --start に指定できるのは 1、2、3 です"},
        {{"--start=0"}, 2, "", "wbtimer: --start に指定できるのは"},
        {{"--stop"}, 2, "", "wbtimer: 不明な引数です / unknown argument: '--stop'"},
        {{"--toggle", "--status"}, 2, "", "wbtimer: コマンドは一度に一つだけ"},
        {{"status"}, 2, "", "wbtimer: 不明な引数です"},
    };
    for (const Case& c : cases) {
        Program program(c.arguments);
        EXPECT_EQ(program.exit_code(), c.exit_code) << c.arguments[0];
        EXPECT_EQ(program.output().rfind(c.output, 0), 0u) << program.output();
        const std::string errors = program.errors();
        EXPECT_EQ(errors.rfind(c.error, 0), 0u) << errors;
        if (c.exit_code == 2) {
            EXPECT_EQ(errors.substr(errors.find('\n') + 1),
                      "使い方は wbtimer --help で表示します / wbtimer --help prints the usage\n")
                << errors;
        }
    }
    EXPECT_TRUE(wait_for_windows(0).empty());
}

// --quit ends the timer of the folder, as its panel's last entry does, and the folder is free for
// the next; with none running, it says so.
TEST(CommandLine, QuitEndsTheTimerOfTheFolder) {
    WorkDir dir(config_with({}));
    {
        Program none({"--quit"});
        EXPECT_EQ(none.exit_code(), 1);
        EXPECT_NE(none.errors().find("no timer runs"), std::string::npos) << none.errors();
    }
    Program timer({"--start", "1"});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"));
    Program quit({"--quit"});
    EXPECT_EQ(quit.exit_code(), 0) << quit.errors();
    const auto ended = timer.wait(10s);
    ASSERT_TRUE(ended) << "the timer runs on";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
    EXPECT_EQ(Program({"--status"}).exit_code(), 1);
}

// --extend reaches the running countdown over the bus; with nothing to extend, it says so.
TEST(CommandLine, ExtendMovesTheEndOrSaysThereIsNothing) {
    WorkDir dir(config_with({{"button/btn1_time", "3"}}));
    {
        Program none({"--extend"});
        EXPECT_EQ(none.exit_code(), 1);
        EXPECT_NE(none.errors().find("no timer runs"), std::string::npos) << none.errors();
    }
    Program timer;
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    {
        Program idle({"--extend", "2"});
        EXPECT_EQ(idle.exit_code(), 1);
        const std::string said = idle.errors();
        EXPECT_NE(said.find("nothing to extend"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (03:00|02:[45].)"));
    EXPECT_EQ(Program({"--extend", "2"}).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (05:00|04:[45].)"))
        << timer_status(PROGRAM_PATH);
    // The settings' minutes when none are given: 5 in a fresh file.
    EXPECT_EQ(Program({"--extend"}).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (10:00|09:[45].)"))
        << timer_status(PROGRAM_PATH);
    EXPECT_EQ(Program({"--extend", "61"}).exit_code(), 2);
}

TEST(CommandLine, TimersInTwoFoldersStayApart) {
    WorkDir first(config_with({}));
    // Keys of its own: the first holds Ctrl+Alt.
    WorkDir second(config_with({{"button/btn3_time", "7"}, {"timer/short_shift", "True"}}));
    Program a({"--start", "1"}, {}, first.path());
    Program b({}, {}, second.path());
    ASSERT_EQ(wait_for_windows(2).size(), 2u);
    EXPECT_EQ(Program({"--start", "3"}, {}, second.path()).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (07:00|06:[45].)"));
    ::chdir(first.path().c_str());
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"));
    ::chdir(second.path().c_str());
}

// One PropertiesChanged signal of the control interface.
struct Announcement {
    std::vector<std::string> names;
    std::string state;
    std::string pause_reason = "-";  // "-": not in the signal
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
        const gchar* reason = nullptr;
        if (g_variant_lookup(changed, "PauseReason", "&s", &reason)) a.pause_reason = reason;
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
    EXPECT_EQ(heard[1].pause_reason, "user");
    EXPECT_NE(property("PauseReason").find("'user'"), std::string::npos);
    EXPECT_EQ(heard[1].ends_at, 0);
    EXPECT_GE(heard[1].remaining, 50u);
    EXPECT_LE(heard[1].remaining, 59u);
    EXPECT_NE(property("Remaining").find(std::to_string(heard[1].remaining)), std::string::npos);
    EXPECT_EQ(Program({"--toggle"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[2].state, "running");
    EXPECT_EQ(heard[2].pause_reason, "");
    // Resumed: the rest of the time from now, and the second before the next tick.
    EXPECT_LE(heard[2].ends_at, heard[2].heard_at + (heard[1].remaining + 1) * 1'000'000LL);
    EXPECT_GE(heard[2].ends_at, heard[2].heard_at + (heard[1].remaining - 1) * 1'000'000LL);
    // Started again while it runs: the state and the next period stay, the end moves, and that
    // alone is announced too.
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return heard.size() == 4; }));
    EXPECT_EQ(heard[3].names, (std::vector<std::string>{"EndsAt", "Remaining"}));
    EXPECT_GT(heard[3].ends_at, heard[2].ends_at);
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

}  // namespace
