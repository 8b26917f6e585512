// The task from outside the windows: the command line (which starts the timer with it when none
// runs, as --start does) and the exports, the bus's SetTask and its announced Task, and the panel's
// submenu of the recent tasks. A stand-in panel plays the desktop.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "control_interface.h"
#include "desktop_views.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "ini_file.h"
#include "panel_watcher.h"
#include "session_control.h"
#include "test_timer.h"
#include "timer_control.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

// A property of the timer of folder, as gdbus prints it: ('資料作成',).
std::string property(const std::string& folder, const char* which) {
    std::string out;
    run("gdbus call --session --dest " + control::bus_name_for(folder) +
            " --object-path /org/wbtimer/timer --method org.freedesktop.DBus.Properties.Get"
            " org.wbtimer.timer.Control " +
            which,
        &out);
    return out;
}
std::string task_property(const std::string& folder) {
    const std::string out = property(folder, "Task");
    const auto open = out.find("<'");
    const auto close = out.rfind("'>");
    return open == std::string::npos || close == std::string::npos
               ? "(none: " + out + ")"
               : out.substr(open + 2, close - open - 2);
}

std::string stored_task(const std::string& folder) {
    IniFile disk;
    disk.load(folder + "/config.ini");
    return disk.get("task", "current");
}

TEST(TaskFromOutside, TheCommandLineNamesItAndTheNextStartKeepsIt) {
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    // Nothing runs: the timer starts with the task, as --start starts it with a preset.
    Program timer({"--task", "資料作成"});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    EXPECT_TRUE(wait_until([&] { return task_property(dir.path()) == "資料作成"; }))
        << task_property(dir.path());
    EXPECT_TRUE(wait_until([&] { return stored_task(dir.path()) == "資料作成"; }));

    // The running timer takes another, as it is kept; a work run records it.
    EXPECT_EQ(Program({"--task", " 見直し, \"第2版\"\t"}).exit_code(), 0);
    EXPECT_TRUE(wait_until([&] { return task_property(dir.path()) == "見直し, \"第2版\""; }))
        << task_property(dir.path());
    EXPECT_EQ(Program({"--start", "1"}).exit_code(), 0);
    const auto exported = [] {
        Program runs({"--export", "runs"});
        runs.exit_code();
        return runs.output();
    };
    ASSERT_TRUE(wait_until([&] { return exported().find("\r\n") != exported().rfind("\r\n"); }));
    EXPECT_NE(exported().find(",0,1,\"見直し, \"\"第2版\"\"\",,0\r\n"), std::string::npos)
        << exported();
    Program tasks({"--export", "tasks"});
    EXPECT_EQ(tasks.exit_code(), 0);
    EXPECT_EQ(tasks.output(), "task,work_minutes,work_runs\r\n\"見直し, \"\"第2版\"\"\",0,1\r\n");

    // Refused before the timer hears of it.
    Program too_long({"--task", std::string(51, 'x')});
    EXPECT_EQ(too_long.exit_code(), 2);
    EXPECT_NE(too_long.errors().find("--task takes at most 50 characters"), std::string::npos)
        << too_long.errors();
    EXPECT_EQ(task_property(dir.path()), "見直し, \"第2版\"");

    // The next start of the timer begins with the task kept.
    timer.stop();
    Program again;
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    EXPECT_TRUE(wait_until([&] { return task_property(dir.path()) == "見直し, \"第2版\""; }))
        << task_property(dir.path());
    // An empty task clears it.
    EXPECT_EQ(Program({"--task", ""}).exit_code(), 0);
    EXPECT_TRUE(wait_until([&] { return task_property(dir.path()).empty(); }));
    EXPECT_TRUE(wait_until([&] { return stored_task(dir.path()).empty(); }));
}

// SetTask over the bus, and Task announced with PropertiesChanged when it changes, and then only.
TEST(TaskFromOutside, TheBusSetsItAndAnnouncesEachChange) {
    WorkDir dir(config_with({}));
    Program timer;
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "idle 00:00"));
    const std::string name = control::bus_name_for(dir.path());
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    std::vector<std::string> announced;  // each signal's Task, "-" without one
    const auto on_changed = [](GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
        GVariant* changed = g_variant_get_child_value(parameters, 1);
        const gchar* task = nullptr;
        static_cast<std::vector<std::string>*>(data)->push_back(
            g_variant_lookup(changed, "Task", "&s", &task) ? task : "-");
        g_variant_unref(changed);
    };
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus, name.c_str(), "org.freedesktop.DBus.Properties", "PropertiesChanged",
        control::kObjectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_changed, &announced, nullptr);
    const auto set_task = [&](const std::string& task, std::string* answer = nullptr) {
        std::string out;
        const int status = run("gdbus call --session --dest " + name +
                                   " --object-path /org/wbtimer/timer"
                                   " --method org.wbtimer.timer.Control.SetTask '" +
                                   task + "' 2>&1",
                               &out);
        if (answer != nullptr) *answer = out;
        return status;
    };

    EXPECT_EQ(set_task("  設計\tレビュー "), 0);
    ASSERT_TRUE(wait_until([&] { return announced.size() == 1; }));
    EXPECT_EQ(announced[0], "設計 レビュー") << "kept as the timer keeps it";
    EXPECT_EQ(task_property(dir.path()), "設計 レビュー");
    // The same task again changes nothing, and nothing is announced: the next change is the
    // next signal.
    EXPECT_EQ(set_task("設計 レビュー"), 0);
    std::string refused;
    EXPECT_NE(set_task(std::string(51, 'x'), &refused), 0);
    EXPECT_NE(refused.find("InvalidArgs"), std::string::npos) << refused;
    EXPECT_EQ(set_task(""), 0);
    ASSERT_TRUE(wait_until([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced[1], "");
    // A start tells the state, not the task.
    EXPECT_EQ(Program({"--start", "2"}).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return announced.size() == 3; }));
    EXPECT_EQ(announced[2], "-");

    std::string xml;
    run("gdbus introspect --session --xml --dest " + name + " --object-path /org/wbtimer/timer",
        &xml);
    EXPECT_NE(xml.find("<method name=\"SetTask\">"), std::string::npos);
    EXPECT_NE(xml.find("<property type=\"s\" name=\"Task\" access=\"read\">"), std::string::npos)
        << xml;
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_object_unref(bus);
}

// The submenu's entries as a panel shows them: a checked one marked with *.
std::vector<std::string> shown(const std::vector<PanelMenuEntry>& entries) {
    std::vector<std::string> labels;
    for (const PanelMenuEntry& e : entries)
        labels.push_back(e.separator ? "-" : (e.toggled.value_or(false) ? "*" : "") + e.label);
    return labels;
}

TEST(TaskFromOutside, ThePanelsSubmenuOffersTheRecentTasks) {
    const PanelWatcher watcher;
    ASSERT_TRUE(watcher.owns_name());
    WorkDir dir(config_with({}));
    HistoryFixture fixture(dir.path());
    TestTimer timer(&fixture.history());
    timer.open_window();
    SessionControl control(timer.session());
    DesktopViews views(timer.session(), timer.settings(), control, dir.path());
    views.appear();
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->sync());
    const auto tasks = item->entry("作業内容");
    ASSERT_TRUE(tasks);
    EXPECT_TRUE(tasks->submenu);
    EXPECT_EQ(shown(item->menu(tasks->id)), std::vector<std::string>{"*なし"});

    // The history's tasks, newest first; an underscore in one is no access key.
    const Date today = fixture.today();
    const FinishedRun older = fixture.record(today, 9, 0, 25, Preset::Work);
    const FinishedRun newer = fixture.record(today, 10, 0, 25, Preset::Work);
    fixture.history().set_task(older.id, "資料作成");
    fixture.history().set_task(newer.id, "report_v2");
    ASSERT_TRUE(item->sync());
    EXPECT_EQ(shown(item->menu(tasks->id)),
              (std::vector<std::string>{"report__v2", "資料作成", "-", "*なし"}));

    const auto entry = [&](const std::string& label) {
        for (const PanelMenuEntry& e : item->menu(tasks->id)) {
            if (e.label == label) return e.id;
        }
        return -1;
    };
    ASSERT_TRUE(item->click(entry("資料作成")));
    ASSERT_TRUE(wait_until([&] { return timer.session().task() == "資料作成"; }));
    ASSERT_TRUE(item->sync());
    EXPECT_EQ(shown(item->menu(tasks->id)),
              (std::vector<std::string>{"report__v2", "*資料作成", "-", "なし"}));
    // The one checked, chosen again, stays checked.
    ASSERT_TRUE(item->click(entry("資料作成")));
    ASSERT_TRUE(item->sync());
    EXPECT_EQ(shown(item->menu(tasks->id)),
              (std::vector<std::string>{"report__v2", "*資料作成", "-", "なし"}));
    // Set elsewhere, the menu follows; none clears it.
    timer.session().set_task("新しい作業");
    ASSERT_TRUE(item->sync());
    EXPECT_EQ(shown(item->menu(tasks->id)),
              (std::vector<std::string>{"*新しい作業", "report__v2", "資料作成", "-", "なし"}));
    ASSERT_TRUE(item->click(entry("なし")));
    ASSERT_TRUE(wait_until([&] { return timer.session().task().empty(); }));
    close_all_windows();
}

}  // namespace
