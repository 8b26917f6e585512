// The session and the break screen, on a clock moved by hand: what each level lets the user do
// (postpone, skip, the emergency exit, hiding the screen), postpones in a row, a break however it
// started, the screen kept off a locked screen and a busy desktop, and a break across a suspend.
#include <gtest/gtest.h>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Values = std::map<std::string, std::string>;

// Work a minute, breaks five; the break starts by itself unless told otherwise.
Values break_settings(const char* mode, Values more = {}) {
    more.insert({{"break_screen/mode", mode},
                 {"button/btn1_time", "1"},
                 {"button/btn2_time", "5"},
                 {"cycle/auto_start_breaks", "True"}});
    return more;
}

struct BreakRig : SessionRig {
    explicit BreakRig(const Values& values) : SessionRig(values) {
        lock.answer(true);
        busy.answer(true);
    }
    // Work started with the button runs to its end (61 s).
    void work_to_its_end() {
        session.start(Preset::Work, StartedBy::Button);
        clock.advance(61s);
    }
    const BreakScreenView& shown() const { return told.break_screens.back(); }
    bool break_runs() const {
        return session.run() && session.run()->preset != Preset::Work &&
               countdown().state() == CountdownState::Running;
    }
};

enum class Verb { Postpone, Skip, EmergencyExit, Hide };

BreakAnswer act(BreakRig& rig, Verb verb) {
    switch (verb) {
        case Verb::Postpone:
            return rig.session.postpone();
        case Verb::Skip:
            return rig.session.skip();
        case Verb::EmergencyExit:
            return rig.session.emergency_exit();
        case Verb::Hide:
            return rig.session.hide_break_screen() ? BreakAnswer::Done
                                                   : BreakAnswer::NotAtThisLevel;
    }
    return BreakAnswer::NoBreak;
}

// What follows a verb that was done: work carried on, a break recorded as it ended, or the break
// running on without its screen.
enum class After { Refused, WorkCarriedOn, BreakEnded, BreakRunsHidden };

struct LevelCase {
    const char* mode;
    Verb verb;
    BreakAnswer answer;
    After after;
    BreakEnding recorded = BreakEnding::Whole;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.mode << " verb " << static_cast<int>(c.verb);
}

class EachLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(EachLevel, VerbOnARunningBreak) {
    const LevelCase& c = GetParam();
    BreakRig rig(break_settings(c.mode));
    rig.work_to_its_end();
    ASSERT_TRUE(rig.break_runs());
    rig.clock.advance(30s);
    EXPECT_EQ(rig.shown().on_screen(), std::string(c.mode) != "off");
    EXPECT_EQ(act(rig, c.verb), c.answer);
    switch (c.after) {
        case After::Refused:
            EXPECT_TRUE(rig.break_runs());
            EXPECT_EQ(rig.history.runs.size(), 1u);
            EXPECT_EQ(rig.shown().on_screen(), std::string(c.mode) != "off");
            break;
        case After::WorkCarriedOn: {
            const PeriodRun run = *rig.session.run();
            EXPECT_EQ(run.preset, Preset::Work);
            EXPECT_TRUE(run.carried_on);
            EXPECT_EQ(run.postponed, 1);
            EXPECT_EQ(rig.countdown().seconds_left(), 5 * 60);
            EXPECT_FALSE(rig.shown().on_screen());
            ASSERT_EQ(rig.told.postponed.size(), 1u);
            EXPECT_EQ(rig.told.postponed[0].second, 5);
            // The postponed work ends as one run, and the break comes again.
            rig.clock.advance(5min + 1s);
            ASSERT_EQ(rig.history.runs.size(), 1u);
            EXPECT_EQ(rig.history.runs[0].minutes, 6);
            EXPECT_EQ(rig.history.runs[0].postponed, 1);
            EXPECT_TRUE(rig.break_runs());
            EXPECT_TRUE(rig.shown().on_screen());
            break;
        }
        case After::BreakEnded: {
            ASSERT_EQ(rig.history.runs.size(), 2u);
            const PeriodRun& recorded = rig.history.runs[1];
            EXPECT_EQ(recorded.preset, Preset::ShortBreak);
            EXPECT_EQ(recorded.ending, c.recorded);
            // What it really ran, not its five minutes.
            EXPECT_EQ(*recorded.ends_at - recorded.started_at, 30s);
            ASSERT_EQ(rig.told.skipped.size(), 1u);
            EXPECT_EQ(rig.told.skipped[0].ending, c.recorded);
            EXPECT_EQ(rig.session.next_period(), Preset::Work);
            EXPECT_FALSE(rig.shown().on_screen());
            EXPECT_EQ(rig.shown().shows, BreakScreenShows::Nothing);
            // Nothing to hear of a break the user ended.
            EXPECT_TRUE(rig.journal_of("sound").size() == 1u) << "the work's end only";
            break;
        }
        case After::BreakRunsHidden:
            EXPECT_TRUE(rig.break_runs());
            EXPECT_EQ(rig.shown().held, BreakScreenHeld::Hidden);
            EXPECT_FALSE(rig.shown().on_screen());
            // The next break shows again.
            rig.clock.advance(5min);
            rig.work_to_its_end();
            EXPECT_TRUE(rig.shown().on_screen());
            break;
    }
}

constexpr BreakAnswer kDone = BreakAnswer::Done;
constexpr BreakAnswer kOff = BreakAnswer::ScreenOff;
constexpr BreakAnswer kNotHere = BreakAnswer::NotAtThisLevel;

INSTANTIATE_TEST_SUITE_P(
    Table, EachLevel,
    ::testing::Values(LevelCase{"off", Verb::Postpone, kOff, After::Refused},
                      LevelCase{"off", Verb::Skip, kOff, After::Refused},
                      LevelCase{"off", Verb::EmergencyExit, kOff, After::Refused},
                      LevelCase{"off", Verb::Hide, kNotHere, After::Refused},
                      LevelCase{"gentle", Verb::Postpone, kDone, After::WorkCarriedOn},
                      LevelCase{"gentle", Verb::Skip, kDone, After::BreakEnded,
                                BreakEnding::Skipped},
                      LevelCase{"gentle", Verb::EmergencyExit, kDone, After::BreakEnded,
                                BreakEnding::EmergencyExit},
                      LevelCase{"gentle", Verb::Hide, kDone, After::BreakRunsHidden},
                      LevelCase{"firm", Verb::Postpone, kDone, After::WorkCarriedOn},
                      LevelCase{"firm", Verb::Skip, kDone, After::BreakEnded, BreakEnding::Skipped},
                      LevelCase{"firm", Verb::EmergencyExit, kDone, After::BreakEnded,
                                BreakEnding::EmergencyExit},
                      LevelCase{"firm", Verb::Hide, kNotHere, After::Refused},
                      LevelCase{"strict", Verb::Postpone, kNotHere, After::Refused},
                      LevelCase{"strict", Verb::Skip, kNotHere, After::Refused},
                      LevelCase{"strict", Verb::EmergencyExit, kDone, After::BreakEnded,
                                BreakEnding::EmergencyExit},
                      LevelCase{"strict", Verb::Hide, kNotHere, After::Refused}));

TEST(BreakScreen, WhatEachLevelOffers) {
    struct Case {
        const char* mode;
        bool postpone, skip, hold, hide;
        long postpones_left;
    } cases[] = {
        {"gentle", true, true, false, true, -1},
        {"firm", true, false, true, false, 2},
        {"strict", false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        BreakRig rig(break_settings(c.mode));
        rig.session.set_task("報告書");
        rig.work_to_its_end();
        const BreakScreenView& view = rig.shown();
        EXPECT_EQ(view.shows, BreakScreenShows::Break) << c.mode;
        EXPECT_EQ(view.break_preset, Preset::ShortBreak) << c.mode;
        EXPECT_EQ(view.task, "報告書") << c.mode;
        EXPECT_EQ(view.may_postpone, c.postpone) << c.mode;
        EXPECT_EQ(view.may_skip, c.skip) << c.mode;
        EXPECT_EQ(view.skip_by_holding, c.hold) << c.mode;
        EXPECT_EQ(view.may_hide, c.hide) << c.mode;
        EXPECT_EQ(view.postpones_left, c.postpones_left) << c.mode;
    }
}

TEST(BreakScreen, PostponesInARow) {
    struct Case {
        const char* mode;
        const char* in_a_row;
        int postpones;  // that are granted before one is refused; 9 stands for more than tried
    } cases[] = {{"firm", "2", 2}, {"firm", "0", 0}, {"firm", "9", 9}, {"gentle", "0", 9}};
    for (const Case& c : cases) {
        BreakRig rig(break_settings(c.mode, {{"break_screen/postpones_in_a_row", c.in_a_row}}));
        rig.work_to_its_end();
        int granted = 0;
        for (int i = 0; i < 9; ++i) {
            const BreakAnswer answer = rig.session.postpone();
            if (answer != BreakAnswer::Done) {
                EXPECT_EQ(answer, BreakAnswer::NoPostponesLeft) << c.mode << c.in_a_row;
                EXPECT_FALSE(rig.shown().may_postpone);
                break;
            }
            ++granted;
            rig.clock.advance(5min + 1s);
            ASSERT_TRUE(rig.break_runs());
        }
        EXPECT_EQ(granted, c.postpones) << c.mode << c.in_a_row;
        // One work run, however often it was postponed, counting them.
        ASSERT_EQ(rig.history.runs.size(), 1u);
        EXPECT_EQ(rig.history.runs[0].postponed, granted);
        EXPECT_EQ(rig.history.runs[0].minutes, 1 + 5 * granted);
        // A break taken whole gives the next work its postpones again.
        rig.clock.advance(5min + 1s);
        EXPECT_EQ(rig.history.runs.back().ending, BreakEnding::Whole);
        rig.work_to_its_end();
        if (c.postpones > 0) {
            EXPECT_EQ(rig.session.postpone(), BreakAnswer::Done) << c.mode;
        }
    }
}

// However the break started, the screen shows it and the work before it can be postponed.
TEST(BreakScreen, ABreakHoweverItStarted) {
    struct Case {
        const char* name;
        const char* auto_start;
        std::function<void(BreakRig&)> start;
        BreakScreenShows before;  // between the end of work and the start
        StartedBy by;
    } cases[] = {
        {"by itself", "True", [](BreakRig&) {}, BreakScreenShows::Break, StartedBy::Automatic},
        {"from the screen's offer", "False",
         [](BreakRig& r) { EXPECT_TRUE(r.session.start_offered_break()); }, BreakScreenShows::Offer,
         StartedBy::BreakScreen},
        {"from the notification", "False",
         [](BreakRig& r) { r.session.start_next(StartedBy::Notification); },
         BreakScreenShows::Offer, StartedBy::Notification},
        {"with the window's button", "False",
         [](BreakRig& r) { r.session.start(Preset::ShortBreak, StartedBy::Button); },
         BreakScreenShows::Offer, StartedBy::Button},
    };
    for (const Case& c : cases) {
        BreakRig rig(break_settings("firm", {{"cycle/auto_start_breaks", c.auto_start}}));
        rig.work_to_its_end();
        EXPECT_EQ(rig.shown().shows, c.before) << c.name;
        EXPECT_TRUE(rig.shown().on_screen()) << c.name;
        c.start(rig);
        ASSERT_TRUE(rig.break_runs()) << c.name;
        EXPECT_EQ(rig.session.run()->started_by, c.by) << c.name;
        EXPECT_EQ(rig.shown().shows, BreakScreenShows::Break) << c.name;
        EXPECT_EQ(rig.session.postpone(), BreakAnswer::Done) << c.name;
        EXPECT_EQ(rig.session.run()->preset, Preset::Work) << c.name;
    }
}

TEST(BreakScreen, NothingToPostponeWithoutWorkBefore) {
    BreakRig rig(break_settings("gentle"));
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    EXPECT_TRUE(rig.shown().on_screen());
    EXPECT_FALSE(rig.shown().may_postpone);
    EXPECT_EQ(rig.session.postpone(), BreakAnswer::NoBreak);
    // Work started anew ends the screen; nothing is left to skip.
    rig.session.start(Preset::Work, StartedBy::Button);
    EXPECT_EQ(rig.shown().shows, BreakScreenShows::Nothing);
    EXPECT_EQ(rig.session.skip(), BreakAnswer::NoBreak);
    EXPECT_EQ(rig.session.postpone(), BreakAnswer::NoBreak);
}

TEST(BreakScreen, AnOfferedBreakSkippedIsRecordedAsNotTaken) {
    BreakRig rig(break_settings("gentle", {{"cycle/auto_start_breaks", "False"}}));
    rig.work_to_its_end();
    ASSERT_EQ(rig.shown().shows, BreakScreenShows::Offer);
    rig.clock.advance(10s);
    EXPECT_EQ(rig.session.skip(), BreakAnswer::Done);
    ASSERT_EQ(rig.history.runs.size(), 2u);
    EXPECT_EQ(rig.history.runs[1].preset, Preset::ShortBreak);
    EXPECT_EQ(rig.history.runs[1].ending, BreakEnding::Skipped);
    EXPECT_EQ(*rig.history.runs[1].ends_at, rig.history.runs[1].started_at);
    EXPECT_EQ(rig.shown().shows, BreakScreenShows::Nothing);
    // The cycle counts the work that was done: the round goes on as after a break.
    EXPECT_EQ(rig.session.next_period(), Preset::Work);
}

TEST(BreakScreen, SkipToldBeforeTheEndAndWorkFollowsAsTheCycleSays) {
    BreakRig rig(break_settings("gentle", {{"cycle/auto_start_work", "True"}}));
    rig.work_to_its_end();
    rig.journal.clear();
    EXPECT_EQ(rig.session.skip(), BreakAnswer::Done);
    const auto skipped = std::find(rig.journal.begin(), rig.journal.end(), "skipped short-break");
    const auto work = std::find(rig.journal.begin(), rig.journal.end(), "started work by itself");
    ASSERT_NE(skipped, rig.journal.end());
    ASSERT_NE(work, rig.journal.end());
    EXPECT_LT(skipped, work);
    EXPECT_EQ(rig.session.run()->preset, Preset::Work);
}

// Never in the way: the break runs without the screen while the session is locked or the
// desktop busy, and the screen comes if the break still runs once that has passed.
TEST(BreakScreen, KeptOffALockedScreenAndABusyDesktop) {
    struct Case {
        const char* name;
        std::function<void(BreakRig&, bool)> set;
        BreakScreenHeld held;
    } cases[] = {
        {"locked", [](BreakRig& r, bool on) { r.lock.set(on); }, BreakScreenHeld::Locked},
        {"do-not-disturb or a full-screen window", [](BreakRig& r, bool on) { r.busy.set(on); },
         BreakScreenHeld::Busy},
    };
    for (const Case& c : cases) {
        for (const bool passes_during_the_break : {true, false}) {
            BreakRig rig(break_settings("strict"));
            rig.session.start(Preset::Work, StartedBy::Button);
            c.set(rig, true);
            rig.clock.advance(61s);
            ASSERT_TRUE(rig.break_runs()) << c.name;
            EXPECT_EQ(rig.shown().held, c.held) << c.name;
            EXPECT_FALSE(rig.shown().on_screen()) << c.name;
            if (!passes_during_the_break) rig.clock.advance(5min + 1s);
            c.set(rig, false);
            EXPECT_EQ(rig.shown().on_screen(), passes_during_the_break) << c.name;
        }
    }
}

// A suspend stops the ticks' clock, not the wall clock: a break under the screen keeps to the
// wall clock, so it comes back with what is really left, or is over.
TEST(BreakScreen, ABreakAcrossASuspend) {
    struct Case {
        const char* mode;
        std::chrono::seconds slept;
        bool over;
        long left;  // seconds, once the first tick after the wake has come
    } cases[] = {
        {"strict", 2min, false, 5 * 60 - 30 - 120},
        {"strict", 10min, true, 0},
        {"off", 10min, false, 5 * 60 - 30},
    };
    for (const Case& c : cases) {
        BreakRig rig(break_settings(c.mode));
        rig.work_to_its_end();
        rig.clock.advance(30s);
        rig.clock.set_wall_clock_by(c.slept);
        rig.clock.advance(1s);
        EXPECT_EQ(!rig.break_runs(), c.over) << c.mode << c.slept.count();
        if (c.over) {
            ASSERT_EQ(rig.history.runs.size(), 2u);
            EXPECT_EQ(rig.history.runs[1].ending, BreakEnding::Whole);
            EXPECT_EQ(rig.shown().shows, BreakScreenShows::Nothing);
        } else {
            EXPECT_EQ(rig.countdown().seconds_left(), c.left) << c.mode << c.slept.count();
        }
    }
}

TEST(BreakScreen, GoesWithTheWindow) {
    BreakRig rig(break_settings("strict"));
    rig.work_to_its_end();
    ASSERT_TRUE(rig.shown().on_screen());
    rig.session.end_with_window();
    EXPECT_EQ(rig.shown().shows, BreakScreenShows::Nothing);
    EXPECT_EQ(rig.session.emergency_exit(), BreakAnswer::NoBreak);
}

}  // namespace
