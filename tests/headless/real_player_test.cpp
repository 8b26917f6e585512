// A real media player: Debian's mpv with mpv-mpris on the test's session bus, playing a tone to a
// null audio output. The session's break pauses it and its end resumes it, as mpv itself says;
// played and paused again by the user meanwhile, it is left as the user left it.
#include <gtest/gtest.h>

#include <optional>

#include "break_media.h"
#include "mpv_player.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "session_stand_ins.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

class RealPlayer : public ::testing::Test {
protected:
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    MpvPlayer mpv{bus};
    SessionRig rig{{"media/pause_at_breaks", "True"}, {"button/btn2_time", "5"}};
    HandIdle input{rig.clock, rig.journal};
    std::vector<std::pair<BreakMedia::Change, Names>> told;
    BreakMedia media{rig.session, rig.settings, input,
                     [this](BreakMedia::Change change, const Names& players) {
                         told.emplace_back(change, players);
                     }};

    void SetUp() override {
        ASSERT_TRUE(mpv.ok()) << mpv.problem();
        media.follow();
    }
};

TEST_F(RealPlayer, PausedAtTheBreakAndResumedAtItsEnd) {
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    ASSERT_TRUE(wait_until([&] { return mpv.paused() == true; }));
    ASSERT_TRUE(wait_until([&] { return !told.empty(); }));
    EXPECT_EQ(told.back(), std::make_pair(BreakMedia::Change::Paused, Names{"mpv"}));
    // What mpv says of itself afterwards is its pause, not the user's play.
    wait_for(200ms);
    EXPECT_TRUE(media.holding());

    rig.clock.advance(5min + 1s);
    ASSERT_EQ(rig.countdown().state(), CountdownState::Finished);
    ASSERT_TRUE(wait_until([&] { return mpv.paused() == false; }));
    EXPECT_EQ(mpv.playback_status(), "Playing");
    ASSERT_TRUE(wait_until([&] { return told.size() == 2; }));
    EXPECT_EQ(told.back(), std::make_pair(BreakMedia::Change::Resumed, Names{"mpv"}));
}

TEST_F(RealPlayer, PlayedAndPausedAgainByTheUserItIsLeftPaused) {
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    ASSERT_TRUE(wait_until([&] { return mpv.paused() == true && media.holding(); }));
    ASSERT_TRUE(wait_until([&] { return !told.empty(); }));
    ASSERT_TRUE(mpv.set_paused(false));
    ASSERT_TRUE(wait_until([&] { return !media.holding(); })) << "its play was heard";
    ASSERT_TRUE(mpv.set_paused(true));

    rig.clock.advance(5min + 1s);
    wait_for(300ms);
    EXPECT_EQ(mpv.paused(), true);
    EXPECT_EQ(told.size(), 1u) << "nothing resumed";
}

}  // namespace
