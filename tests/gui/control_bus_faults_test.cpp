// The control interface when the bus fails it: the bus gone under a running countdown, and the
// folder's name held by another process.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>

#include "control_interface.h"
#include "glib_ptr.h"
#include "gui_test_support.h"
#include "ini_file.h"
#include "private_bus.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

// What the timer says on its standard error once it has said what is looked for; "" if it never
// does within the timeout.
std::string errors_once_told(const Program& timer, const std::string& looked_for,
                             std::chrono::milliseconds timeout = 10s) {
    std::string said;
    wait_until(
        [&] {
            said = timer.errors();
            return said.find(looked_for) != std::string::npos;
        },
        timeout, 50ms);
    return said.find(looked_for) != std::string::npos ? said : "";
}

// Its session bus killed under a running countdown, on a desktop with a panel and on one
// without, the timer runs on: it says once that control from outside is gone, counts the period
// to its end and keeps the run, in the log and in the history.
TEST(ControlBus, ItsBusGoneTheTimerSaysSoAndRunsOn) {
    struct Desktop {
        explicit Desktop(bool panel) : with_panel(panel) {}
        const bool with_panel;
        PrivateBus bus;
        WorkDir dir{config_with({{"button/btn1_time", "1"}, {"timer/end_type", "2"}})};
        std::unique_ptr<ChildProcess> panel;
        std::unique_ptr<Program> timer;
    };
    Desktop desktops[] = {Desktop(true), Desktop(false)};
    for (Desktop& desktop : desktops) {
        ASSERT_TRUE(desktop.bus.ok()) << desktop.bus.problem();
        const std::map<std::string, std::string> on_it = {
            {"DBUS_SESSION_BUS_ADDRESS", desktop.bus.address()}};
        if (desktop.with_panel) {
            desktop.panel =
                std::make_unique<ChildProcess>(std::vector<std::string>{TEST_BIN_DIR "/panel_host"},
                                               ChildProcess::Options{on_it, "", "", -1});
            ASSERT_TRUE(desktop.bus.wait_for_name("org.kde.StatusNotifierWatcher"));
        }
        desktop.timer = std::make_unique<Program>(std::vector<std::string>{"--start", "1"}, on_it,
                                                  desktop.dir.path());
        ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (01:00|00:[45].)", on_it,
                                          desktop.dir.path()));
    }
    // The item is in the panel before its bus goes.
    ASSERT_EQ(desktops[0].panel->read_line(10s).value_or("").rfind("item ", 0), 0u);

    const std::string told =
        "wbtimer: the session bus went away, so no control from outside any more\n";
    for (Desktop& desktop : desktops) desktop.bus.kill_daemon();
    for (Desktop& desktop : desktops) {
        const std::string said = errors_once_told(*desktop.timer, told);
        EXPECT_EQ(said, told) << desktop.timer->errors();
    }
    for (Desktop& desktop : desktops) {
        const auto logged = [&] {
            IniFile disk;
            disk.load(desktop.dir.file("config.ini"));
            return disk.log_entries().size();
        };
        // The minute and the second before the first tick, with room to spare.
        EXPECT_TRUE(
            wait_until([&] { return logged() == 1 || !desktop.timer->running(); }, 75s, 200ms));
        EXPECT_EQ(logged(), 1u);
        Program runs({"--export", "runs"}, {}, desktop.dir.path());
        EXPECT_EQ(runs.exit_code(), 0) << runs.errors();
        const std::string exported = runs.output();
        EXPECT_NE(exported.find("\r\n"), exported.rfind("\r\n")) << exported;
        EXPECT_TRUE(desktop.timer->running());
        EXPECT_EQ(desktop.timer->errors(), told);
    }
}

// A name that another process holds is said to be taken, and the timer runs all the same.
TEST(ControlBus, ANameAnotherProcessHoldsIsSaidToBeTaken) {
    WorkDir dir(config_with({}));
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const glib::Object<GDBusConnection> holder(bus.connect());
    ASSERT_TRUE(holder);
    const glib::Variant owned(g_dbus_connection_call_sync(
        holder.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", control::bus_name_for(dir.path()).c_str(), 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    ASSERT_TRUE(owned);

    Program timer({}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    const std::string said = errors_once_told(timer, " is taken;");
    EXPECT_NE(said.find("wbtimer: the bus name " + control::bus_name_for(dir.path()) +
                        " is taken; the timer cannot be controlled from outside\n"),
              std::string::npos)
        << timer.errors();
    EXPECT_EQ(wait_for_windows(1).size(), 1u);
    EXPECT_TRUE(timer.running());
}

}  // namespace
