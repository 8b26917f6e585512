// The end of a period on a real notification server: Debian's dunst on the test's display and a
// private bus, with the real program. Its buttons are pressed through dunst's own action menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "call_recorder.h"
#include "dunst_server.h"
#include "gui_test_support.h"
#include "ini_file.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

// What the program asked of the server in one Notify.
struct Asked {
    std::string app_name;
    guint32 replaces_id = 0;
    std::string icon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;  // key, label, key, label, ...
    std::string desktop_entry;
    int urgency = -1;
    guint32 id = 0;  // the server's answer
};

Asked notify_call(const CallRecorder& calls, std::size_t n) {
    Asked asked;
    const CallRecorder::Call call = calls.call("Notify", n);
    if (!call.arguments) return asked;
    const gchar *app_name = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    const gchar** actions = nullptr;
    GVariant* hints = nullptr;
    gint32 timeout = 0;
    g_variant_get(call.arguments.get(), "(&su&s&s&s^a&s@a{sv}i)", &app_name, &asked.replaces_id,
                  &icon, &summary, &body, &actions, &hints, &timeout);
    asked.app_name = app_name;
    asked.icon = icon;
    asked.summary = summary;
    asked.body = body;
    for (const gchar** a = actions; a != nullptr && *a != nullptr; ++a) asked.actions.push_back(*a);
    g_free(actions);
    const gchar* entry = nullptr;
    if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) asked.desktop_entry = entry;
    guchar urgency = 0;
    if (g_variant_lookup(hints, "urgency", "y", &urgency)) asked.urgency = urgency;
    g_variant_unref(hints);
    if (call.reply) g_variant_get(call.reply.get(), "(u)", &asked.id);
    return asked;
}

// A desktop of the test's own: a bus with dunst on it, and an ear on what is said to it.
class DunstDesktop : public ::testing::Test {
protected:
    PrivateBus bus;
    DunstServer dunst{bus};
    CallRecorder calls{bus.address(), "org.freedesktop.Notifications"};

    std::map<std::string, std::string> environment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
    }
    bool answered(std::size_t notifies) const {
        return wait_until([&] {
            return calls.count("Notify") == notifies && calls.call("Notify", notifies - 1).reply;
        });
    }
    bool displays(int count) const {
        return wait_until([&] { return dunst.displayed() == count; }, 10s, 50ms);
    }
};

TEST_F(DunstDesktop, TheEndShowsItsButtonsAndOneStartsTheNextPeriod) {
    ASSERT_TRUE(dunst.ok());
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    Program timer({"--start", "1"}, environment());
    ASSERT_TRUE(answered(1));
    const Asked asked = notify_call(calls, 0);
    EXPECT_EQ(asked.app_name, "なぎタイマー");
    EXPECT_EQ(asked.replaces_id, 0u);
    EXPECT_EQ(asked.icon, dir.path() + "/img/timer.png");
    EXPECT_EQ(asked.summary, "作業時間（0分）が終わりました");
    EXPECT_EQ(asked.body, "時間になりました。お疲れさまでした。");
    EXPECT_EQ(asked.actions,
              (std::vector<std::string>{"start-2", "短い休憩を開始", "start-1", "作業を開始",
                                        "extend", "5分延長", "default", "ウィンドウを表示"}));
    EXPECT_EQ(asked.desktop_entry, "org.wbtimer.timer");
    EXPECT_EQ(asked.urgency, 1);
    ASSERT_TRUE(displays(1));
    wait_for(300ms);  // for dunst to draw before the picture
    screenshot("notification_dunst");

    EXPECT_EQ(timer_status(PROGRAM_PATH, environment()), "finished 00:00");
    ASSERT_TRUE(dunst.press("短い休憩を開始"));
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (05:00|04:[45].)", environment()))
        << timer_status(PROGRAM_PATH, environment());
    EXPECT_EQ(timer_next_period(PROGRAM_PATH, environment()), "work");
    const std::string menu = dunst.last_menu();
    for (const char* button :
         {"#短い休憩を開始 (", "#作業を開始 (", "#5分延長 (", "#ウィンドウを表示 ("}) {
        EXPECT_NE(menu.find(button), std::string::npos) << button << " in " << menu;
    }
    EXPECT_TRUE(displays(0));
    EXPECT_EQ(calls.count("Notify"), 1u);
}

// The button carries the work that ended on, with the minutes the settings give: the timer runs
// again, and the log still holds one entry for it.
TEST_F(DunstDesktop, TheExtensionsButtonCarriesTheWorkOn) {
    ASSERT_TRUE(dunst.ok());
    WorkDir dir(config_with(
        {{"button/btn1_time", "0"}, {"timer/end_type", "2"}, {"cycle/extend_minutes", "3"}}));
    Program timer({"--start", "1"}, environment());
    ASSERT_TRUE(answered(1));
    ASSERT_TRUE(displays(1));
    ASSERT_TRUE(dunst.press("3分延長"));
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (03:00|02:[45].)", environment()))
        << timer_status(PROGRAM_PATH, environment());
    EXPECT_EQ(timer_next_period(PROGRAM_PATH, environment()), "short-break");
    IniFile disk;
    ASSERT_TRUE(disk.load(dir.file("config.ini")));
    EXPECT_EQ(disk.log_entries().size(), 1u);
}

// Carried on from the command line, the work goes on and the end's notification goes with its
// buttons, which would start the break it no longer leads to and throw the extended work away.
TEST_F(DunstDesktop, WorkCarriedOnFromTheCommandLineTakesTheNotificationAway) {
    ASSERT_TRUE(dunst.ok());
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    Program timer({"--start", "1"}, environment());
    ASSERT_TRUE(answered(1));
    ASSERT_TRUE(displays(1));
    EXPECT_EQ(Program({"--extend", "3"}, environment()).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (03:00|02:[45].)", environment()))
        << timer_status(PROGRAM_PATH, environment());
    ASSERT_TRUE(wait_until([&] { return calls.count("CloseNotification") == 1; }));
    EXPECT_TRUE(displays(0));
}

TEST_F(DunstDesktop, TheNextEndReplacesItAndAStartByTheUserClosesIt) {
    ASSERT_TRUE(dunst.ok());
    WorkDir dir(config_with({{"button/btn1_time", "0"},
                             {"button/btn2_time", "0"},
                             {"timer/end_type", "2"},
                             {"cycle/auto_start_breaks", "True"}}));
    Program timer({"--start", "1"}, environment());
    // The work ends, its break starts by itself and ends too: two ends, one notification.
    ASSERT_TRUE(answered(2));
    const Asked first = notify_call(calls, 0);
    const Asked second = notify_call(calls, 1);
    EXPECT_EQ(first.body, "時間になりました。お疲れさまでした。\n短い休憩（0分）を開始しました。");
    EXPECT_EQ(first.actions, (std::vector<std::string>{"start-1", "作業を開始", "extend", "5分延長",
                                                       "default", "ウィンドウを表示"}));
    EXPECT_EQ(second.replaces_id, first.id);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.summary, "短い休憩（0分）が終わりました");
    EXPECT_EQ(second.actions,
              (std::vector<std::string>{"start-1", "作業を開始", "default", "ウィンドウを表示"}));
    EXPECT_TRUE(displays(1));
    wait_for(300ms);
    EXPECT_EQ(dunst.displayed(), 1);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00", environment()));
    EXPECT_EQ(timer_next_period(PROGRAM_PATH, environment()), "work");

    EXPECT_EQ(Program({"--start", "3"}, environment()).exit_code(), 0);
    ASSERT_TRUE(wait_until([&] { return calls.count("CloseNotification") == 1; }));
    guint32 closed = 0;
    g_variant_get(calls.call("CloseNotification", 0).arguments.get(), "(u)", &closed);
    EXPECT_EQ(closed, first.id);
    EXPECT_TRUE(displays(0));
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (15:00|14:[45].)", environment()));
}

// With no server on the bus, the end is what it was before: the message window, the log.
TEST(NoNotificationServer, TheTimerGoesOnAsBefore) {
    PrivateBus bus;
    const std::map<std::string, std::string> environment = {
        {"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
    WorkDir dir(config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    Program timer({"--start", "1"}, environment);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "finished 00:00", environment));
    EXPECT_EQ(wait_for_windows(2).size(), 2u) << "the main window and the message";
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("timer_log", "current"), "2");
    EXPECT_EQ(Program({"--start", "2"}, environment).exit_code(), 0);
    EXPECT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (05:00|04:[45].)", environment));
    timer.stop();
    const std::string said = timer.errors();
    EXPECT_EQ(said.find("otification"), std::string::npos) << said;
}

}  // namespace
