// The media players and the session's breaks: a session on a clock moved by hand, a stand-in
// player on the test's session bus, and the input as the tests play it. Which player is paused
// and resumed, whatever the player does meanwhile, is the players' own test.
#include "break_media.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_media_player.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "session_stand_ins.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

// The session, its media on a bus of the test's own with one player playing, and what it told.
struct MediaRig {
    explicit MediaRig(Values values, bool follow = true) : rig(with_defaults(std::move(values))) {
        media.emplace(rig.session, rig.settings, input,
                      [this](BreakMedia::Change change, const Names& players) {
                          told.emplace_back(change, players);
                      });
        if (follow) media->follow();
    }

    static Values with_defaults(Values values) {
        values.emplace("media/pause_at_breaks", "True");
        values.emplace("button/btn2_time", "5");
        return values;
    }

    // The player's controls once they are the expected number, and nothing after them.
    Names controls(std::size_t count) {
        wait_until([&] { return player.controls().size() >= count; });
        return settled();
    }
    // Once what was asked has had the time to arrive.
    Names settled() {
        wait_for(100ms);
        return player.controls();
    }
    bool told_of(BreakMedia::Change change) {
        return wait_until([&] {
            return std::any_of(told.begin(), told.end(),
                               [&](const auto& t) { return t.first == change; });
        });
    }

    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    FakeMediaPlayer player{bus, "org.mpris.MediaPlayer2.music"};
    SessionRig rig;
    HandIdle input{rig.clock, rig.journal};
    std::vector<std::pair<BreakMedia::Change, Names>> told;
    std::optional<BreakMedia> media;
};

TEST(BreakMedia, ABreakPausesThePlayerAndItsEndResumesIt) {
    MediaRig m({});
    ASSERT_TRUE(m.player.ok());
    m.rig.session.start(Preset::ShortBreak, StartedBy::Button);
    ASSERT_TRUE(m.told_of(BreakMedia::Change::Paused));
    EXPECT_EQ(m.player.status(), "Paused");
    EXPECT_EQ(m.told.back().second, Names{"Stand-in Player"});

    m.rig.clock.advance(5min + 1s);
    ASSERT_EQ(m.rig.countdown().state(), CountdownState::Finished);
    ASSERT_TRUE(m.told_of(BreakMedia::Change::Resumed));
    EXPECT_EQ(m.player.status(), "Playing");
    EXPECT_EQ(m.told.back().second, Names{"Stand-in Player"});
    EXPECT_EQ(m.controls(2), (Names{"Pause", "Play"}));
}

// Whatever ends the break gives the player back; what goes on as a break keeps it paused.
TEST(BreakMedia, WhatEndsTheBreakAndWhatDoesNot) {
    struct Case {
        const char* what;
        Values values;
        std::function<void(MediaRig&)> then;
        Names controls;
    };
    const auto start = [](Preset preset) {
        return [preset](MediaRig& m) { m.rig.session.start(preset, StartedBy::Button); };
    };
    const Case cases[] = {
        {"work started by the user", {}, start(Preset::Work), {"Pause", "Play"}},
        {"the long break over the short", {}, start(Preset::LongBreak), {"Pause"}},
        {"the window closed",
         {},
         [](MediaRig& m) { m.rig.session.end_with_window(); },
         {"Pause", "Play"}},
        {"work that started by itself at the end",
         {{"cycle/auto_start_work", "True"}},
         [](MediaRig& m) { m.rig.clock.advance(5min + 1s); },
         {"Pause", "Play"}},
        {"the break carried on after its end",
         {},
         [](MediaRig& m) {
             m.rig.clock.advance(5min + 1s);
             m.controls(2);
             m.rig.session.carry_on(5);
         },
         {"Pause", "Play", "Pause"}},
        {"the break carried on before the player was resumed",
         {},
         [](MediaRig& m) {
             m.rig.clock.advance(5min + 1s);
             m.rig.session.carry_on(5);
         },
         {"Pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaRig m(c.values);
        ASSERT_TRUE(m.player.ok());
        m.rig.session.start(Preset::ShortBreak, StartedBy::Button);
        ASSERT_TRUE(m.told_of(BreakMedia::Change::Paused));
        c.then(m);
        EXPECT_EQ(m.controls(c.controls.size()), c.controls);
        EXPECT_EQ(m.player.status(), c.controls.back() == "Play" ? "Playing" : "Paused");
    }
}

// Work that ends starts the break by itself: the player pauses then; the notification's
// extension carries the work on in its place, and the player plays again.
TEST(BreakMedia, ABreakThatStartedByItselfAndGaveWayToWork) {
    MediaRig m({{"cycle/auto_start_breaks", "True"}, {"button/btn1_time", "1"}});
    m.rig.session.start(Preset::Work, StartedBy::Button);
    wait_for(50ms);
    EXPECT_TRUE(m.player.controls().empty()) << "work pauses nothing";
    m.rig.clock.advance(61s);
    ASSERT_EQ(m.rig.session.running_preset(), Preset::ShortBreak);
    EXPECT_EQ(m.controls(1), Names{"Pause"});
    ASSERT_TRUE(m.rig.session.carry_on(5));
    EXPECT_EQ(m.controls(2), (Names{"Pause", "Play"}));
}

// Off, as it begins: a break leaves the players alone, and nothing reaches the bus.
TEST(BreakMedia, OffNothingIsTouched) {
    MediaRig m({{"media/pause_at_breaks", "False"}, {"media/resume_at_input", "True"}});
    m.rig.session.start(Preset::ShortBreak, StartedBy::Button);
    m.rig.clock.advance(5min + 1s);
    wait_for(100ms);
    EXPECT_TRUE(m.player.calls().empty());
    EXPECT_TRUE(m.told.empty());
    EXPECT_FALSE(m.input.watched()) << "input is watched only for what waits for it";
}

// At the first input after the break: the end and work that starts by itself wait for it; the
// user's own start is input; a desktop that cannot tell input resumes at the end.
TEST(BreakMedia, ResumedAtTheFirstInput) {
    struct Case {
        const char* what;
        Values values;
        std::optional<bool> detectable;
        std::function<void(SessionRig&)> end;
        bool waits;
    };
    const auto ends = [](SessionRig& r) { r.clock.advance(5min + 1s); };
    const Case cases[] = {
        {"the break's end", {}, true, ends, true},
        {"work that starts by itself", {{"cycle/auto_start_work", "True"}}, true, ends, true},
        {"the desktop not yet answered", {}, std::nullopt, ends, true},
        {"work the user started",
         {},
         true,
         [](SessionRig& r) { r.session.start(Preset::Work, StartedBy::HotKey); },
         false},
        {"no input to be told", {}, false, ends, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values values = c.values;
        values.emplace("media/resume_at_input", "True");
        MediaRig m(values);
        EXPECT_TRUE(m.input.watched());
        if (c.detectable) m.input.answer(*c.detectable);
        m.rig.session.start(Preset::ShortBreak, StartedBy::Button);
        ASSERT_TRUE(m.told_of(BreakMedia::Change::Paused));
        c.end(m.rig);
        if (c.waits) {
            EXPECT_EQ(m.settled(), Names{"Pause"}) << "no input yet";
            EXPECT_TRUE(m.input.waits_for_input());
            if (!c.detectable) {
                // The desktop says it cannot tell after all: waiting would be for ever.
                m.input.answer(false);
            } else {
                m.input.input();
            }
        }
        EXPECT_EQ(m.controls(2), (Names{"Pause", "Play"}));
    }
}

// A break that started before the bus could be reached (the command line's, as the timer
// starts) pauses once it can; a timer that ends during a break gives the player back.
TEST(BreakMedia, ABreakBeforeTheBusAndATimerThatEndsDuringOne) {
    MediaRig m({}, false);
    m.rig.session.start(Preset::ShortBreak, StartedBy::CommandLine);
    wait_for(50ms);
    EXPECT_TRUE(m.player.calls().empty()) << "the bus is not reached before follow";
    m.media->follow();
    ASSERT_TRUE(m.told_of(BreakMedia::Change::Paused));
    EXPECT_EQ(m.player.status(), "Paused");

    m.media.reset();
    EXPECT_TRUE(wait_until([&] { return m.player.status() == "Playing"; }));
    EXPECT_EQ(m.player.controls(), (Names{"Pause", "Play"}));
}

// Where there is no session bus, a break is a break: nothing is paused and nothing is said.
TEST(BreakMedia, NoSessionBus) {
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
    SessionRig rig({{"media/pause_at_breaks", "True"}, {"button/btn2_time", "5"}});
    HandIdle input(rig.clock, rig.journal);
    int told = 0;
    BreakMedia media(rig.session, rig.settings, input,
                     [&](BreakMedia::Change, const Names&) { ++told; });
    media.follow();
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    wait_for(100ms);
    rig.clock.advance(5min + 1s);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(media.holding());
}

}  // namespace
