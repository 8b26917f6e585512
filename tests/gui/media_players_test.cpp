// The media players and the desktop's notification, wired as the running timer wires them: a
// stand-in player and a stand-in notification server on a bus of the test's own. What is paused
// and resumed, whatever the player does, is tested headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "break_media.h"
#include "desktop_idle_watch.h"
#include "desktop_views.h"
#include "fake_media_player.h"
#include "fake_notification_server.h"
#include "gui_test_support.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "session_control.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPaused = "Musicの再生を一時停止しました。";
constexpr const char* kResumed = "Musicの再生を再開しました。";

FakeMediaPlayer::Behaviour music() {
    FakeMediaPlayer::Behaviour behaviour;
    behaviour.identity = "Music";
    return behaviour;
}

// A desktop of the test's own: its bus, a notification server and a player that plays.
struct MediaDesktop {
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    FakeNotificationServer server{bus, {}};
    FakeMediaPlayer player{bus, "org.mpris.MediaPlayer2.music", music()};

    bool ok() const { return bus.ok() && server.ok() && player.ok(); }
    bool shows(std::size_t count) {
        return wait_until([&] { return server.shown.size() >= count; });
    }
};

// Work ends and its break starts by itself: the end's notification says the player was paused;
// the break ends and its notification says it was resumed, each in the place of the one before.
TEST(MediaPlayersOnTheDesktop, TheEndsNotificationSaysWhatWasPausedAndResumed) {
    MediaDesktop desktop;
    ASSERT_TRUE(desktop.ok());
    WorkDir dir(config_with({{"media/pause_at_breaks", "True"},
                             {"cycle/auto_start_breaks", "True"},
                             {"button/btn1_time", "0"},
                             {"button/btn2_time", "0"},
                             {"timer/end_type", "2"}}));
    TestTimer timer;
    timer.timer().load_settings();
    SessionControl control(timer.session());
    DesktopViews views(timer.session(), timer.settings(), control, dir.path());
    DesktopIdleWatch input;
    BreakMedia media(timer.session(), timer.settings(), input,
                     [&views](BreakMedia::Change change, const std::vector<std::string>& players) {
                         views.media_changed(change, players);
                     });
    media.follow();

    timer.session().start(Preset::Work, StartedBy::Button);
    timer.send_ticks(1);
    ASSERT_EQ(timer.session().running_preset(), Preset::ShortBreak);
    ASSERT_TRUE(desktop.shows(2));
    const auto& work_end = desktop.server.shown[0];
    const auto& paused = desktop.server.shown[1];
    EXPECT_EQ(desktop.player.status(), "Paused");
    EXPECT_EQ(paused.replaces_id, work_end.id);
    EXPECT_EQ(paused.summary, work_end.summary);
    EXPECT_EQ(paused.body, work_end.body + "\n" + kPaused);
    EXPECT_EQ(paused.actions, work_end.actions);
    EXPECT_TRUE(paused.suppress_sound) << "said once already";

    timer.send_ticks(1);
    ASSERT_TRUE(desktop.shows(4));
    const auto& break_end = desktop.server.shown[2];
    const auto& resumed = desktop.server.shown[3];
    EXPECT_EQ(desktop.player.status(), "Playing");
    EXPECT_EQ(break_end.body.find(kPaused), std::string::npos) << "the last break's is history";
    EXPECT_EQ(resumed.replaces_id, break_end.id);
    EXPECT_EQ(resumed.body, break_end.body + "\n" + kResumed);
    EXPECT_EQ(desktop.server.open.size(), 1u);
}

// The real program: a break from the command line pauses the player and says so in a
// notification of its own; work started from there resumes it; a timer that quits during a break
// gives the player back.
TEST(MediaPlayersOnTheDesktop, TheProgramPausesAtABreakAndGivesThePlayerBack) {
    MediaDesktop desktop;
    ASSERT_TRUE(desktop.ok());
    WorkDir dir(config_with({{"media/pause_at_breaks", "True"}}));
    Program timer({"--start", "2"});
    ASSERT_TRUE(wait_until([&] { return desktop.player.status() == "Paused"; }));
    ASSERT_TRUE(desktop.shows(1));
    EXPECT_EQ(desktop.server.shown[0].summary, kPaused);

    Program work({"--start", "1"});
    ASSERT_TRUE(wait_until([&] { return desktop.player.status() == "Playing"; }));
    ASSERT_TRUE(desktop.shows(2));
    EXPECT_EQ(desktop.server.shown[1].summary, kResumed);
    EXPECT_EQ(work.exit_code(), 0) << work.errors();

    Program rest({"--start", "3"});
    ASSERT_TRUE(wait_until([&] { return desktop.player.status() == "Paused"; }));
    Program quit({"--quit"});
    ASSERT_TRUE(wait_until([&] { return desktop.player.status() == "Playing"; }));
    EXPECT_EQ(desktop.player.controls(),
              (std::vector<std::string>{"Pause", "Play", "Pause", "Play"}));
    const auto ended = timer.wait(10s);
    ASSERT_TRUE(ended) << "the timer runs on";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
}

}  // namespace
