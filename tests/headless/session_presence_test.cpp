// The session and the user's presence, on a clock moved by hand: work pauses once nobody has been
// at the desk for the set minutes and gets back the time counted since the last input; input
// resumes it; breaks run on; work that would start by itself after a break waits for the first
// input; the end's sound and message wait while the user is busy.
#include <gtest/gtest.h>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Reason = PauseReason;
using Values = std::map<std::string, std::string>;

// A 25-minute work period, and work pausing after a minute without input.
const std::map<std::string, std::string> kAwayAfterAMinute = {{"presence/idle_pause_minutes", "1"},
                                                              {"cycle/pause_on_lock", "True"}};

struct PresenceRig : SessionRig {
    explicit PresenceRig(const std::map<std::string, std::string>& values = kAwayAfterAMinute)
        : SessionRig(values) {
        idle.answer(true);
        busy.answer(true);
    }
    Reason reason() const { return session.pause_reason(); }
    std::string shown() const { return countdown().shown_time(); }
};

// Each step, then what must stand after it.
struct Step {
    const char* what;
    std::function<void(PresenceRig&)> act;
    CountdownState state;
    Reason reason;
    const char* shown;  // the label
};

struct Story {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class Presence : public ::testing::TestWithParam<Story> {};

void start_work(PresenceRig& r) {
    r.session.start(Preset::Work, StartedBy::Button);
    r.idle.input();  // the click
}

TEST_P(Presence, Story) {
    PresenceRig rig;
    for (const Step& step : GetParam().steps) {
        step.act(rig);
        EXPECT_EQ(rig.countdown().state(), step.state) << step.what;
        EXPECT_EQ(rig.reason(), step.reason) << step.what;
        EXPECT_EQ(rig.shown(), step.shown) << step.what;
        // While paused, nothing ticks and no end is announced.
        if (step.state == CountdownState::Paused) {
            EXPECT_FALSE(rig.clock.ticking()) << step.what;
            EXPECT_FALSE(rig.told.ends_at) << step.what;
        }
    }
}

const auto kRunning = CountdownState::Running;
const auto kPaused = CountdownState::Paused;

INSTANTIATE_TEST_SUITE_P(
    Cases, Presence,
    ::testing::Values(
        Story{"idle_during_work",
              {{"a click after 50 s",
                [](auto& r) { start_work(r), r.clock.advance(50s), r.idle.input(); }, kRunning,
                Reason::None, "24:11"},
               {"59 s later, still there", [](auto& r) { r.clock.advance(59s); }, kRunning,
                Reason::None, "23:12"},
               // The minute away is given back: the label as it was at the last input.
               {"a minute without input", [](auto& r) { r.clock.advance(1s); }, kPaused,
                Reason::Idle, "24:11"},
               {"away for an hour", [](auto& r) { r.clock.advance(3600s); }, kPaused,
                Reason::Idle, "24:11"},
               {"back", [](auto& r) { r.idle.input(); }, kRunning, Reason::None, "24:11"},
               {"counting on from there", [](auto& r) { r.clock.advance(1s); }, kRunning,
                Reason::None, "24:10"},
               {"away again", [](auto& r) { r.clock.advance(60s); }, kPaused, Reason::Idle,
                "24:11"}}},
        Story{"a_break_runs_on",
              {{"a short break", [](auto& r) { r.session.start(Preset::ShortBreak, StartedBy::Button); },
                kRunning, Reason::None, "00:00"},
               {"nobody there for three minutes", [](auto& r) { r.clock.advance(180s); }, kRunning,
                Reason::None, "02:01"}}},
        Story{"at_the_end_instant",
              {{"a minute of work, the last input a second after its start",
                [](auto& r) {
                    r.settings.set("button", "btn1_time", "1");
                    start_work(r);
                    r.clock.advance(1s);
                    r.idle.input();
                    r.clock.advance(60s);
                },
                CountdownState::Finished, Reason::None, "00:00"},
               {"nothing given back to a finished run, nothing left waiting",
                [](auto& r) {
                    EXPECT_EQ(r.log.entries.size(), 1u);
                    EXPECT_FALSE(r.idle.waits_for_idle());
                    EXPECT_FALSE(r.idle.waits_for_input());
                },
                CountdownState::Finished, Reason::None, "00:00"}}},
        Story{"during_a_pause_by_the_user",
              {{"paused after 30 s", [](auto& r) { start_work(r), r.clock.advance(30s), r.session.toggle(); },
                kPaused, Reason::User, "24:31"},
               {"away ten minutes", [](auto& r) { r.clock.advance(600s); }, kPaused, Reason::User,
                "24:31"},
               {"the user resumes", [](auto& r) { r.idle.input(), r.session.toggle(); }, kRunning,
                Reason::None, "24:31"},
               {"half a minute of work", [](auto& r) { r.clock.advance(30s); }, kRunning,
                Reason::None, "24:01"},
               {"then away a minute", [](auto& r) { r.clock.advance(30s); }, kPaused, Reason::Idle,
                "24:31"}}},
        Story{"the_lock_first",
              {{"locked after 30 s", [](auto& r) { start_work(r), r.clock.advance(30s), r.lock.set(true); },
                kPaused, Reason::Lock, "24:31"},
               {"locked ten minutes", [](auto& r) { r.clock.advance(600s); }, kPaused,
                Reason::Lock, "24:31"},
               {"unlocked by typing", [](auto& r) { r.idle.input(), r.lock.set(false); },
                kRunning, Reason::None, "24:31"},
               {"then away a minute", [](auto& r) { r.clock.advance(61s); }, kPaused, Reason::Idle,
                "24:31"}}},
        Story{"away_then_locked",
              {{"a click after 30 s, then away",
                [](auto& r) { start_work(r), r.clock.advance(30s), r.idle.input(), r.clock.advance(60s); },
                kPaused, Reason::Idle, "24:31"},
               {"locked", [](auto& r) { r.lock.set(true); }, kPaused, Reason::Idle, "24:31"},
               {"unlocked: the unlock is input", [](auto& r) { r.lock.set(false), r.idle.input(); },
                kRunning, Reason::None, "24:31"}}},
        Story{"the_press_that_brings_the_user_back",
              {{"away", [](auto& r) { start_work(r), r.clock.advance(120s); }, kPaused,
                Reason::Idle, "25:00"},
               // The key press on the pause button resumes, as the input did: not paused again.
               {"the pause button pressed", [](auto& r) { r.idle.input(), r.session.toggle(); },
                kRunning, Reason::None, "25:00"},
               {"a later press pauses", [](auto& r) { r.clock.advance(5s), r.session.toggle(); },
                kPaused, Reason::User, "24:56"}}},
        Story{"a_start_while_away",
              {{"away", [](auto& r) { start_work(r), r.clock.advance(90s); }, kPaused,
                Reason::Idle, "25:00"},
               {"a break started from the panel",
                [](auto& r) { r.session.start(Preset::ShortBreak, StartedBy::Panel); }, kRunning,
                Reason::None, "25:00"},
               {"the break runs on, and input changes nothing",
                [](auto& r) { r.clock.advance(120s), r.idle.input(); }, kRunning, Reason::None,
                "03:01"}}},
        // Minutes added are not time counted: the pause gives back the minute away, no more and
        // no less.
        Story{"extended_at_its_first_second_then_away",
              {{"three minutes of work, five more at its first second",
                [](auto& r) {
                    r.settings.set("button", "btn1_time", "3");
                    start_work(r);
                    r.clock.advance(1s);
                    EXPECT_TRUE(r.session.extend(5));
                },
                kRunning, Reason::None, "08:00"},
               {"a minute without input", [](auto& r) { r.clock.advance(59s); }, kPaused,
                Reason::Idle, "08:00"},
               {"back, and on from there", [](auto& r) { r.idle.input(), r.clock.advance(2s); },
                kRunning, Reason::None, "07:59"}}},
        // Work that starts by itself while nobody is there pauses before its first tick, and
        // shows its own time.
        Story{"work_that_starts_while_nobody_is_there",
              {{"a break that starts work by itself, the user gone after its start",
                [](auto& r) {
                    r.settings.set("cycle", "auto_start_work", "True");
                    r.session.start(Preset::ShortBreak, StartedBy::Button);
                    r.idle.input();
                    r.clock.advance(301s);
                },
                kPaused, Reason::Idle, "25:00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Idleness is asked for only while work runs and the setting is on; without a source nothing is
// asked at all.
TEST(PresenceIdle, IsAskedOnlyWhenItMatters) {
    {
        PresenceRig off(Values{{"presence/idle_pause_minutes", "0"}});
        start_work(off);
        EXPECT_FALSE(off.idle.waits_for_idle());
        off.clock.advance(600s);
        EXPECT_EQ(off.countdown().state(), CountdownState::Running);
    }
    {
        SessionRig undetectable(kAwayAfterAMinute);
        undetectable.idle.answer(false);
        undetectable.session.start(Preset::Work, StartedBy::Button);
        EXPECT_FALSE(undetectable.idle.waits_for_idle());
    }
    {
        SessionRig unasked({{"presence/idle_pause_minutes", "0"}});
        EXPECT_FALSE(unasked.idle.watched()) << "nothing wants it";
        PresenceRig rig;
        EXPECT_TRUE(rig.idle.watched());
        start_work(rig);
        EXPECT_TRUE(rig.idle.waits_for_idle());
        rig.session.toggle();
        EXPECT_FALSE(rig.idle.waits_for_idle()) << "paused by the user";
    }
}

// A work period that began while nobody was there (started by itself, or from a script) is given
// back what it counted, never more.
TEST(PresenceIdle, NeverGivesBackMoreThanWasCounted) {
    PresenceRig rig;
    rig.clock.advance(3600s);  // nobody there for an hour
    rig.session.start(Preset::Work, StartedBy::CommandLine);
    EXPECT_EQ(rig.reason(), Reason::Idle) << "counted from the last input: at once";
    EXPECT_EQ(rig.countdown().seconds_left(), 1500);
    rig.idle.input();
    rig.clock.advance(10s);
    EXPECT_EQ(rig.shown(), "24:51");
    EXPECT_EQ(rig.told.ends_at, rig.clock.now() + 1491s);
}

// After a break, work that would start by itself waits for the first input.
TEST(PresenceStart, WorkStartsAtTheFirstInputAfterABreak) {
    PresenceRig rig(Values{{"button/btn2_time", "1"},
                           {"cycle/auto_start_work", "True"},
                           {"presence/start_work_on_activity", "True"}});
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(61s);
    ASSERT_EQ(rig.told.ended.size(), 1u);
    EXPECT_EQ(rig.told.ended[0].follow_up, FollowUp::AtInput);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished);
    rig.clock.advance(600s);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished) << "nobody came back";
    rig.idle.input();
    EXPECT_EQ(rig.countdown().state(), CountdownState::Running);
    ASSERT_EQ(rig.told.started.size(), 2u);
    EXPECT_EQ(rig.told.started[1], std::make_pair(Preset::Work, true));

    // Without a source, it starts at once as before; a user's own start drops the wait.
    PresenceRig blind(Values{{"button/btn2_time", "1"},
                             {"cycle/auto_start_work", "True"},
                             {"presence/start_work_on_activity", "True"}});
    blind.idle.answer(false);
    blind.session.start(Preset::ShortBreak, StartedBy::Button);
    blind.clock.advance(61s);
    EXPECT_EQ(blind.told.ended[0].follow_up, FollowUp::StartsNow);
    EXPECT_EQ(blind.countdown().state(), CountdownState::Running);

    PresenceRig chose(Values{{"button/btn2_time", "1"},
                             {"cycle/auto_start_work", "True"},
                             {"presence/start_work_on_activity", "True"}});
    chose.session.start(Preset::ShortBreak, StartedBy::Button);
    chose.clock.advance(61s);
    chose.session.start(Preset::LongBreak, StartedBy::HotKey);
    chose.idle.input();
    EXPECT_EQ(chose.told.started.back(), std::make_pair(Preset::LongBreak, false));
}

struct Quiet {
    const char* name;
    const char* end_type;  // 1 the sound, 2 the message
    bool device;
    std::vector<std::string> when_free;  // what the journal gains once the user is free
};

void PrintTo(const Quiet& c, std::ostream* os) { *os << c.name; }

class PresenceQuiet : public ::testing::TestWithParam<Quiet> {};

// While busy, the end is logged, recorded and announced as always; its own sound or message waits
// until the user is free, and comes once.
TEST_P(PresenceQuiet, TheEndsNoticeWaitsWhileBusy) {
    const Quiet& c = GetParam();
    PresenceRig rig(Values{{"button/btn1_time", "0"},
                           {"timer/end_type", c.end_type},
                           {"presence/quiet_when_busy", "True"}});
    rig.sound.device = c.device;
    rig.busy.set(true);
    for (int i = 0; i < 2; ++i) {
        rig.session.start(Preset::Work, StartedBy::Automatic);
        rig.clock.advance(1s);
    }
    EXPECT_EQ(rig.log.entries.size(), 2u);
    EXPECT_EQ(rig.history.runs.size(), 2u);
    ASSERT_EQ(rig.told.ended.size(), 2u);
    EXPECT_TRUE(rig.told.ended[1].notice_held);
    EXPECT_FALSE(rig.told.ended[1].sound_plays);
    EXPECT_TRUE(rig.journal_of("sound").empty());
    EXPECT_TRUE(rig.told.messages.empty());
    const std::size_t before = rig.journal.size();
    rig.busy.set(false);
    EXPECT_EQ(std::vector<std::string>(rig.journal.begin() + static_cast<long>(before),
                                       rig.journal.end()),
              c.when_free);
    rig.busy.set(true);
    rig.busy.set(false);
    EXPECT_EQ(rig.journal.size(), before + c.when_free.size()) << "given once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceQuiet,
    ::testing::Values(
        Quiet{"the_sound", "1", true, {"sound 1"}},
        Quiet{"the_message", "2", true, {"message 時間になりました。お疲れさまでした。"}},
        Quiet{"the_message_when_no_sound_can_play",
              "1",
              false,
              {"sound 1 (no device)", "message 時間になりました。お疲れさまでした。"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Not busy, or not wanted: the end as always. A user's own start drops a held notice.
TEST(PresenceQuietRules, HoldsOnlyWhenWantedAndBusy) {
    PresenceRig unwanted(Values{{"button/btn1_time", "0"}});
    unwanted.busy.set(true);
    unwanted.session.start(Preset::Work, StartedBy::Button);
    unwanted.clock.advance(1s);
    EXPECT_EQ(unwanted.journal_of("sound"), std::vector<std::string>{"sound 1"});

    PresenceRig free(Values{{"button/btn1_time", "0"}, {"presence/quiet_when_busy", "True"}});
    free.session.start(Preset::Work, StartedBy::Button);
    free.clock.advance(1s);
    EXPECT_EQ(free.journal_of("sound"), std::vector<std::string>{"sound 1"});
    EXPECT_FALSE(free.told.ended[0].notice_held);

    PresenceRig chose(Values{{"button/btn1_time", "0"}, {"presence/quiet_when_busy", "True"}});
    chose.busy.set(true);
    chose.session.start(Preset::Work, StartedBy::Button);
    chose.clock.advance(1s);
    chose.session.start(Preset::ShortBreak, StartedBy::HotKey);
    chose.busy.set(false);
    EXPECT_TRUE(chose.journal_of("sound").empty()) << "the user knows the period ended";
}

}  // namespace
