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
