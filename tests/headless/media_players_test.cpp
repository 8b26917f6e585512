// The media players paused and resumed, against stand-ins written from the published MPRIS
// interface on a private bus: which are paused, which are resumed after what the user did
// meanwhile, and that nothing waits for one that does not answer.
#include "media_players.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_media_player.h"
#include "private_bus.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;
using Behaviour = FakeMediaPlayer::Behaviour;

constexpr const char* kGetAll = "GetAll org.mpris.MediaPlayer2.Player";

// A client of the test's bus with the players on it, and what it told.
struct Followed {
    explicit Followed(const PrivateBus& bus) : connection(bus.connect()) {}

    bool listed() {
        players.emplace(connection.get(), [] {});
        return wait_until([&] { return players->listed(); });
    }
    void pause() {
        paused.reset();
        players->pause_playing([this](const Names& names) { paused = names; });
    }
    void resume() {
        resumed.reset();
        players->resume_held([this](const Names& names) { resumed = names; });
    }

    glib::Object<GDBusConnection> connection;
    std::optional<MediaPlayers> players;
    std::optional<Names> paused;
    std::optional<Names> resumed;
};

bool asked(const FakeMediaPlayer& player, const std::string& call) {
    return wait_until([&] {
        const auto& calls = player.calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    });
}

// What the user does at the player while the break runs.
enum class Meanwhile { Nothing, Plays, Stops, PlaysAndPausesAgain, StopsUntold, Quits, IsReplaced };

// One player: whether it is paused as the break starts, and resumed as it ends.
TEST(MediaPlayers, OnePlayerPausedAndResumedOnlyWhileItIsAsItWasLeft) {
    struct Case {
        const char* what;
        Behaviour behaviour;
        Meanwhile meanwhile;
        bool paused;
        bool resumed;
        const char* status_after;
    };
    const auto with = [](const char* status, bool can_pause = true, bool can_control = true) {
        Behaviour b;
        b.identity = std::string("Player ") + status;
        b.status = status;
        b.can_pause = can_pause;
        b.can_control = can_control;
        return b;
    };
    Behaviour untold = with("Playing");
    untold.tells_changes = false;
    const Case cases[] = {
        {"plays", with("Playing"), Meanwhile::Nothing, true, true, "Playing"},
        {"cannot pause", with("Playing", false), Meanwhile::Nothing, false, false, "Playing"},
        {"may not be controlled", with("Playing", true, false), Meanwhile::Nothing, false, false,
         "Playing"},
        {"already paused", with("Paused"), Meanwhile::Nothing, false, false, "Paused"},
        {"stopped", with("Stopped"), Meanwhile::Nothing, false, false, "Stopped"},
        {"the user played it", with("Playing"), Meanwhile::Plays, true, false, "Playing"},
        {"the user stopped it", with("Playing"), Meanwhile::Stops, true, false, "Stopped"},
        {"played and paused again", with("Playing"), Meanwhile::PlaysAndPausesAgain, true, false,
         "Paused"},
        {"stopped without saying", untold, Meanwhile::StopsUntold, true, false, "Stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateBus bus;
        ASSERT_TRUE(bus.ok()) << bus.problem();
        FakeMediaPlayer player(bus, "org.mpris.MediaPlayer2.stand_in", c.behaviour);
        ASSERT_TRUE(player.ok());
        Followed followed(bus);
        ASSERT_TRUE(followed.listed());

        followed.pause();
        ASSERT_TRUE(asked(player, kGetAll));
        if (c.paused) {
            ASSERT_TRUE(wait_until([&] { return followed.paused.has_value(); }));
            EXPECT_EQ(*followed.paused, Names{c.behaviour.identity});
            EXPECT_EQ(player.status(), "Paused");
        } else {
            wait_for(100ms);
            EXPECT_FALSE(followed.paused);
            EXPECT_FALSE(followed.players->holding());
        }

        if (c.meanwhile == Meanwhile::Plays || c.meanwhile == Meanwhile::PlaysAndPausesAgain)
            player.set_status("Playing");
        if (c.meanwhile == Meanwhile::Stops || c.meanwhile == Meanwhile::StopsUntold)
            player.set_status("Stopped");
        if (c.meanwhile == Meanwhile::PlaysAndPausesAgain) player.set_status("Paused");
        if (c.meanwhile != Meanwhile::Nothing && c.meanwhile != Meanwhile::StopsUntold) {
            ASSERT_TRUE(wait_until([&] { return !followed.players->holding(); }))
                << "what it said lets it go at once";
        }

        followed.resume();
        ASSERT_TRUE(wait_until([&] { return !followed.players->holding(); }));
        if (c.resumed) {
            ASSERT_TRUE(wait_until([&] { return followed.resumed.has_value(); }));
            EXPECT_EQ(*followed.resumed, Names{c.behaviour.identity});
        } else {
            wait_for(100ms);
            EXPECT_FALSE(followed.resumed);
        }
        EXPECT_EQ(player.controls(),
                  c.paused ? (c.resumed ? Names{"Pause", "Play"} : Names{"Pause"}) : Names{});
        EXPECT_EQ(player.status(), c.status_after);
    }
}

// A player that leaves the bus during the break is never resumed, not even when another takes
// its name (the same program started again, say).
TEST(MediaPlayers, OneThatLeftIsForgottenAndAnotherUnderItsNameIsNotIt) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "gone");
        PrivateBus bus;
        ASSERT_TRUE(bus.ok()) << bus.problem();
        const std::string name = "org.mpris.MediaPlayer2.vlc";
        auto first = std::make_unique<FakeMediaPlayer>(bus, name);
        ASSERT_TRUE(first->ok());
        Followed followed(bus);
        ASSERT_TRUE(followed.listed());
        followed.pause();
        ASSERT_TRUE(wait_until([&] { return followed.paused.has_value(); }));

        first.reset();
        ASSERT_TRUE(wait_until([&] { return !followed.players->holding(); }));
        Behaviour paused;
        paused.status = "Paused";
        std::unique_ptr<FakeMediaPlayer> second;
        if (replaced) {
            second = std::make_unique<FakeMediaPlayer>(bus, name, paused);
            ASSERT_TRUE(second->ok());
            wait_for(100ms);  // its name heard of before the resume
        }
        followed.resume();
        wait_for(100ms);
        EXPECT_FALSE(followed.resumed);
        if (second) {
            EXPECT_TRUE(second->calls().empty()) << second->calls().front();
        }
    }
}

// Of two players, the one already paused is left alone both times; a player that never answers
// holds up neither the others' pause nor their resume, and is itself neither paused nor resumed.
TEST(MediaPlayers, OnlyThosePlayingAndNothingWaitsForOneThatNeverAnswers) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    Behaviour playing;
    playing.identity = "Music";
    Behaviour paused;
    paused.identity = "Video";
    paused.status = "Paused";
    Behaviour hung;
    hung.answers = false;
    FakeMediaPlayer music(bus, "org.mpris.MediaPlayer2.music", playing);
    FakeMediaPlayer video(bus, "org.mpris.MediaPlayer2.video", paused);
    FakeMediaPlayer silent(bus, "org.mpris.MediaPlayer2.hung", hung);
    ASSERT_TRUE(music.ok() && video.ok() && silent.ok());
    Followed followed(bus);
    ASSERT_TRUE(followed.listed());

    followed.pause();
    ASSERT_TRUE(wait_until([&] { return followed.paused.has_value(); }));
    EXPECT_EQ(*followed.paused, Names{"Music"});
    ASSERT_TRUE(asked(silent, kGetAll));
    EXPECT_EQ(silent.unanswered(), 1u) << "told while the silent one still has not answered";
    ASSERT_TRUE(asked(video, kGetAll));

    followed.resume();
    ASSERT_TRUE(wait_until([&] { return followed.resumed.has_value(); }));
    EXPECT_EQ(*followed.resumed, Names{"Music"});
    EXPECT_EQ(music.controls(), (Names{"Pause", "Play"}));
    EXPECT_EQ(music.status(), "Playing");
    EXPECT_TRUE(video.controls().empty());
    EXPECT_EQ(video.status(), "Paused");
    EXPECT_EQ(silent.calls(), Names{kGetAll}) << "asked nothing more";
    EXPECT_FALSE(followed.players->holding());
}

// A player under two names (its own and an instance's) is paused and resumed once; a proxy that
// passes calls on to the player active last is left out, as it would pause or resume the wrong
// one; a player that comes during the break was not there to be paused.
TEST(MediaPlayers, OnePlayerOnceTheProxyNeverAndNoneThatCameLater) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    FakeMediaPlayer player(bus, "org.mpris.MediaPlayer2.mpv");
    FakeMediaPlayer proxy(bus, "org.mpris.MediaPlayer2.playerctld");
    ASSERT_TRUE(player.ok() && proxy.ok());
    ASSERT_TRUE(player.own("org.mpris.MediaPlayer2.mpv.instance42"));
    Followed followed(bus);
    ASSERT_TRUE(followed.listed());

    followed.pause();
    ASSERT_TRUE(wait_until([&] { return followed.paused.has_value(); }));
    wait_for(100ms);
    EXPECT_EQ(*followed.paused, Names{"Stand-in Player"});
    FakeMediaPlayer later(bus, "org.mpris.MediaPlayer2.later");
    ASSERT_TRUE(later.ok());
    followed.resume();
    ASSERT_TRUE(wait_until([&] { return followed.resumed.has_value(); }));
    wait_for(100ms);
    EXPECT_EQ(*followed.resumed, Names{"Stand-in Player"});
    EXPECT_EQ(player.controls(), (Names{"Pause", "Play"}));
    EXPECT_TRUE(proxy.calls().empty());
    EXPECT_TRUE(later.calls().empty());
    EXPECT_EQ(later.status(), "Playing");
}

TEST(MediaPlayers, WhatAPlayerIsCalledWhenItDoesNotSay) {
    EXPECT_EQ(player_of_name("org.mpris.MediaPlayer2.vlc"), "vlc");
    EXPECT_EQ(player_of_name("org.mpris.MediaPlayer2.mpv.instance42"), "mpv");
    EXPECT_EQ(player_of_name("org.mpris.MediaPlayer2.chromium.instance1234"), "chromium");
    EXPECT_EQ(player_of_name("org.mpris.MediaPlayer2.plasma-browser-integration"),
              "plasma-browser-integration");
}

}  // namespace
