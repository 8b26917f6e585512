// The timer as a panel and a bus client see it: the session drives both, and the panel's menu
// drives the session. A stand-in panel plays the desktop.
#include "desktop_views.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "fake_notification_server.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "panel_watcher.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "session_control.h"
#include "session_stand_ins.h"
#include "settings_presets_group.h"
#include "settings_window.h"
#include "test_timer.h"
#include "timer_control.h"
#include "timer_session.h"

namespace {

using namespace std::chrono_literals;

bool enabled(const PanelItem& item, const std::string& label) {
    const auto entry = item.entry(label);
    return entry && entry->enabled;
}

// The end's button that carries the work on, pressed once that end is over (an hour's rest): the
// window shows what stands, rather than nothing happening.
TEST(DesktopViews, AnExtensionAskedForTooLateShowsTheWindow) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    FakeNotificationServer server(bus, {});
    ASSERT_TRUE(server.ok());
    SessionRig rig({{"button/btn1_time", "0"}, {"cycle/notify", "True"}});
    SessionControl control(rig.session);
    DesktopViews views(rig.session, rig.settings, control, "/nowhere");
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(1s);
    ASSERT_TRUE(wait_until([&] { return !server.shown.empty() && server.shown[0].id != 0; }));
    rig.clock.advance(3601s);
    server.invoke(server.shown[0].id, "extend");
    EXPECT_TRUE(wait_until([&] { return control.shows == 1; }));
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished) << "nothing was carried on";
}

TEST(DesktopViews, ThePanelFollowsTheWindowAndItsMenuDrivesIt) {
    const PanelWatcher watcher;
    ASSERT_TRUE(watcher.owns_name());
    WorkDir dir(config_with(
        {{"button/btn1_time", "1"}, {"button/btn2_time", "2"}, {"button/btn3_time", "3"}}));
    TestTimer timer;
    MainWindow* w = timer.open_window();
    SessionControl control(timer.session());
    DesktopViews views(timer.session(), timer.settings(), control, dir.path());
    views.appear();

    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->sync());
    for (const char* label : {"1分", "2分", "3分"}) EXPECT_TRUE(item->entry(label)) << label;
    EXPECT_FALSE(enabled(*item, "一時停止・再開")) << "nothing to pause yet";
    EXPECT_TRUE(enabled(*item, "次を開始"));

    // A menu entry does what the button does; the label follows the countdown.
    ASSERT_TRUE(item->click(item->entry("2分")->id));
    ASSERT_TRUE(wait_until([&] { return timer.countdown().minutes_text() == "2"; }));
    EXPECT_EQ(item->wait_for_text("XAyatanaLabel", "01:59"), "01:59");
    EXPECT_NE(item->text("Title")->find("01:59"), std::string::npos);
    EXPECT_TRUE(enabled(*item, "一時停止・再開"));

    ASSERT_TRUE(item->click(item->entry("一時停止・再開")->id));
    ASSERT_TRUE(wait_until([&] { return timer.countdown().state() == CountdownState::Paused; }));
    ASSERT_TRUE(item->sync());
    EXPECT_TRUE(enabled(*item, "一時停止・再開")) << "a paused countdown can be resumed";
    ASSERT_TRUE(item->click(item->entry("一時停止・再開")->id));
    ASSERT_TRUE(wait_until([&] { return timer.countdown().state() == CountdownState::Running; }));

    // A save relabels the menu.
    click(named<wxWindow>(w, MainWindow::kSettingsName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
    SettingsWindow* settings = open_windows<SettingsWindow>().front();
    named<wxTextCtrl>(settings, SettingsPresetsGroup::kMinutesFieldNames[0])->ChangeValue("7");
    move_to(settings, 400, 320);  // its buttons still on the screen
    click(named<wxWindow>(settings, SettingsWindow::kSaveName));
    ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    ASSERT_TRUE(item->sync());
    EXPECT_TRUE(item->entry("7分"));
    EXPECT_FALSE(item->entry("1分"));

    // The window goes, and its countdown with it.
    w->Destroy();
    ASSERT_TRUE(wait_until([] { return open_windows<MainWindow>().empty(); }));
    EXPECT_EQ(item->wait_for_text("XAyatanaLabel", ""), "");
    EXPECT_FALSE(enabled(*item, "一時停止・再開"));
}

// 次を開始 starts what comes next in the cycle, the same from the panel as from the window.
TEST(DesktopViews, ThePanelsNextEntryFollowsTheCycle) {
    const PanelWatcher watcher;
    WorkDir dir(config_with(
        {{"button/btn1_time", "0"}, {"button/btn2_time", "2"}, {"timer/end_type", "2"}}));
    TestTimer timer;
    MainWindow* w = timer.open_window();
    SessionControl control(timer.session());
    DesktopViews views(timer.session(), timer.settings(), control, dir.path());
    views.appear();
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->sync());
    const auto next = item->entry("次を開始");
    ASSERT_TRUE(next);
    // Work first; it ends at once, and the break is next.
    ASSERT_TRUE(item->click(next->id));
    ASSERT_TRUE(wait_until([&] { return timer.countdown().state() == CountdownState::Finished; }));
    EXPECT_EQ(timer.countdown().minutes_text(), "0");
    ASSERT_TRUE(item->click(next->id));
    ASSERT_TRUE(wait_until([&] { return timer.countdown().minutes_text() == "2"; }));
    EXPECT_EQ(timer.session().next_period(), Preset::Work);
    w->Destroy();
    ASSERT_TRUE(wait_until([] { return open_windows<MainWindow>().empty(); }));
}

// The break screen's postpone and skip are in the menu only while they can be used, and do it.
TEST(DesktopViews, ThePanelsBreakEntriesWhileTheyCanBeUsed) {
    const PanelWatcher watcher;
    WorkDir dir(config_with({{"break_screen/mode", "gentle"},
                             {"button/btn1_time", "1"},
                             {"cycle/auto_start_breaks", "True"}}));
    TestTimer timer;
    timer.open_window();
    SessionControl control(timer.session());
    DesktopViews views(timer.session(), timer.settings(), control, dir.path());
    views.appear();
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->sync());
    const auto shown = [&](const char* label) {
        const auto entry = item->entry(label);
        return entry && entry->visible;
    };
    EXPECT_FALSE(shown("休憩を延ばす"));
    EXPECT_FALSE(shown("休憩をスキップ"));
    timer.session().start(Preset::Work, StartedBy::Button);
    timer.send_ticks(61);
    ASSERT_TRUE(wait_until([&] { return item->sync() && shown("休憩を延ばす"); }));
    EXPECT_TRUE(shown("休憩をスキップ"));
    ASSERT_TRUE(item->click(item->entry("休憩を延ばす")->id));
    ASSERT_TRUE(wait_until([&] { return timer.session().run()->preset == Preset::Work; }));
    EXPECT_EQ(timer.session().run()->postponed, 1);
    EXPECT_TRUE(wait_until([&] { return item->sync() && !shown("休憩を延ばす"); }));
    EXPECT_FALSE(shown("休憩をスキップ"));
    close_all_windows();
}

// The real program shows its item to a panel that is there, and its quit entry ends it.
TEST(DesktopViews, TheProgramsItemAndItsQuitEntry) {
    const PanelWatcher watcher;
    WorkDir dir(config_with({{"button/btn3_time", "3"}}));
    Program timer({"--start", "3"});
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->wait_for_text("XAyatanaLabel", "02:59"), "02:59");
    ASSERT_TRUE(item->entry("終了"));
    EXPECT_TRUE(item->click(item->entry("終了")->id));
    EXPECT_EQ(timer.exit_code(10s), 0);
}

}  // namespace

namespace {

// The end of a pause for a while, said in a notification: what goes on, and the window a click
// away; none when the settings want no notifications.
TEST(DesktopViews, APauseForAWhileSaysItsEndInANotification) {
    for (const bool notify : {true, false}) {
        const PrivateBus bus;
        const ScopedEnv session_bus("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
        FakeNotificationServer server(bus, {});
        ASSERT_TRUE(server.ok());
        WorkDir dir(config_with({{"cycle/notify", notify ? "True" : "False"}}));
        TestTimer timer;
        timer.open_window();
        SessionControl control(timer.session());
        DesktopViews views(timer.session(), timer.settings(), control, dir.path());
        views.appear();
        timer.session().start(Preset::Work, StartedBy::Button);
        ASSERT_TRUE(timer.session().pause_until(std::chrono::system_clock::now() + 300ms));
        ASSERT_TRUE(
            wait_until([&] { return timer.countdown().state() == CountdownState::Running; }));
        if (!notify) {
            wait_for(300ms);
            EXPECT_TRUE(server.shown.empty());
            continue;
        }
        ASSERT_TRUE(wait_until([&] { return !server.shown.empty(); }));
        EXPECT_EQ(server.shown.back().summary, "一時停止の時間が終わりました");
        EXPECT_EQ(server.shown.back().body, "作業時間の続きを再開しました。");
        EXPECT_EQ(
            server.shown.back().actions,
            (std::vector<std::pair<std::string, std::string>>{{"default", "ウィンドウを表示"}}));
    }
}

// Today's progress towards the goal under the end of work's notification, "reached" there when
// that end reached it, and as a line of the panel's menu; none under a break's end.
TEST(DesktopViews, TheGoalUnderTheEndOfWorkAndInThePanel) {
    struct CountedGoal : GoalCount {
        std::optional<GoalProgress> today() override {
            return none ? std::nullopt : std::optional<GoalProgress>(progress);
        }
        std::optional<GoalProgress> after(const PeriodRun& ended) override {
            ended_runs.push_back(ended);
            progress.done += ended.preset == Preset::Work ? 60 : 0;
            progress.reached_now = ended.preset == Preset::Work && progress.reached();
            return progress;
        }
        GoalProgress progress{75, 120, false};
        bool none = false;
        std::vector<PeriodRun> ended_runs;
    } goal;
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    const PanelWatcher watcher;
    FakeNotificationServer server(bus, {});
    ASSERT_TRUE(server.ok());
    SessionRig rig(
        {{"button/btn1_time", "0"}, {"button/btn2_time", "0"}, {"cycle/notify", "True"}});
    SessionControl control(rig.session);
    DesktopViews views(rig.session, rig.settings, control, "/nowhere");
    views.follow_goal(goal);
    views.appear();
    const auto item = watcher.wait_for_item();
    ASSERT_TRUE(item);
    // A greyed line after the statistics, which a click does nothing with.
    ASSERT_TRUE(
        wait_until([&] { return item->entry("今日の目標：1時間15分 / 2時間").has_value(); }, 10s));
    EXPECT_FALSE(enabled(*item, "今日の目標：1時間15分 / 2時間"));
    std::vector<std::string> labels;
    for (const PanelMenuEntry& entry : item->menu()) {
        if (!entry.separator && entry.visible) labels.push_back(entry.label);
    }
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[labels.size() - 3], "統計");
    EXPECT_EQ(labels[labels.size() - 2], "今日の目標：1時間15分 / 2時間");
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(1s);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
    EXPECT_EQ(server.shown.back().body.find("今日の目標"), std::string::npos) << "after a break";
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(1s);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 2; }));
    EXPECT_NE(server.shown.back().body.find("\n今日の目標（2時間）を達成しました。"),
              std::string::npos)
        << server.shown.back().body;
    ASSERT_EQ(goal.ended_runs.size(), 2u);
    EXPECT_EQ(goal.ended_runs.back().preset, Preset::Work);
    EXPECT_TRUE(wait_until(
        [&] { return item->entry("今日の目標：2時間15分 / 2時間（達成）").has_value(); }, 10s));
    // A day without a goal, as a save may make it: no line.
    goal.none = true;
    rig.session.settings_changed();
    EXPECT_TRUE(wait_until(
        [&] {
            for (const PanelMenuEntry& entry : item->menu()) {
                if (entry.visible && entry.label.rfind("今日の目標", 0) == 0) return false;
            }
            return true;
        },
        10s));
}

}  // namespace
