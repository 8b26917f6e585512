// The session's cycle on a clock moved by hand: which period starts by itself, the count that
// brings the long break, the pause for a locked screen and the start held back for the unlock,
// and the hour's rest that turns the next period to work.
#include <gtest/gtest.h>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Starts = std::vector<std::pair<Preset, bool>>;

constexpr Preset kWork = Preset::Work;
constexpr Preset kShort = Preset::ShortBreak;
constexpr Preset kLong = Preset::LongBreak;

// Every preset a minute long, so that a period ends 61 seconds after it starts.
std::map<std::string, std::string> one_minute_presets(
    std::map<std::string, std::string> values = {}) {
    values.insert(
        {{"button/btn1_time", "1"}, {"button/btn2_time", "1"}, {"button/btn3_time", "1"}});
    return values;
}

TEST(SessionCycle, WhatStartsByItself) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        Preset first;
        int periods;  // how many run to their end
        Starts started;
        std::vector<FollowUp> follow_ups;
    } cases[] = {
        {"nothing by itself", {}, kWork, 1, {{kWork, false}}, {FollowUp::None}},
        {"breaks by themselves, work waits",
         {{"cycle/auto_start_breaks", "True"}},
         kWork,
         2,
         {{kWork, false}, {kShort, true}},
         {FollowUp::StartsNow, FollowUp::None}},
        {"work by itself after a break",
         {{"cycle/auto_start_work", "True"}},
         kShort,
         2,
         {{kShort, false}, {kWork, true}},
         {FollowUp::StartsNow, FollowUp::None}},
        {"both: the whole round, the fourth break long",
         {{"cycle/auto_start_breaks", "True"}, {"cycle/auto_start_work", "True"}},
         kWork,
         9,
         {{kWork, false},
          {kShort, true},
          {kWork, true},
          {kShort, true},
          {kWork, true},
          {kShort, true},
          {kWork, true},
          {kLong, true},
          {kWork, true},
          {kShort, true}},
         std::vector<FollowUp>(9, FollowUp::StartsNow)},
        {"the count from the settings",
         {{"cycle/auto_start_breaks", "True"}, {"cycle/long_break_every", "1"}},
         kWork,
         2,
         {{kWork, false}, {kLong, true}},
         {FollowUp::StartsNow, FollowUp::None}},
    };
    for (const Case& c : cases) {
        SessionRig rig(one_minute_presets(c.values));
        rig.session.start(c.first, StartedBy::Button);
        rig.clock.advance(std::chrono::seconds(61 * c.periods));
        EXPECT_EQ(rig.told.started, c.started) << c.name;
        std::vector<FollowUp> follow_ups;
        for (const PeriodEnd& end : rig.told.ended) follow_ups.push_back(end.follow_up);
        EXPECT_EQ(follow_ups, c.follow_ups) << c.name;
        // Each run is recorded with how it was started.
        ASSERT_EQ(rig.history.runs.size(), static_cast<std::size_t>(c.periods)) << c.name;
        for (int i = 0; i < c.periods; ++i) {
            EXPECT_EQ(rig.history.runs[i].started_by,
                      c.started[i].second ? StartedBy::Automatic : StartedBy::Button)
                << c.name << " " << i;
        }
    }
}

TEST(SessionCycle, TheNextPeriodFollowsStartsEndsAndSaves) {
    SessionRig rig(one_minute_presets({{"cycle/long_break_every", "1"}}));
    EXPECT_EQ(rig.told.next, kWork);
    rig.session.start(kWork, StartedBy::Button);
    EXPECT_EQ(rig.told.next, kLong) << "a work period that runs counts as if it ended";
    rig.clock.advance(61s);
    EXPECT_EQ(rig.told.ended[0].next, kLong);

    // A save changes what comes next at once.
    rig.settings.set("cycle", "long_break_every", "0");
    rig.session.settings_changed();
    EXPECT_EQ(rig.told.next, kShort);
    rig.session.start_next(StartedBy::Panel);
    EXPECT_EQ(rig.told.started.back(), std::make_pair(kShort, false));
    EXPECT_EQ(rig.told.next, kWork);
}

// An hour with nothing running turns the next period to work, and the observers hear it then.
TEST(SessionCycle, AnHoursRestStartsTheCycleAfresh) {
    SessionRig rig(one_minute_presets());
    rig.session.start(kWork, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_EQ(rig.told.next, kShort);
    EXPECT_EQ(rig.clock.wake_time(), HandClock::kStart + 61s + 1h);
    rig.clock.advance(59min);
    EXPECT_EQ(rig.told.next, kShort);
    rig.clock.advance(1min);
    EXPECT_EQ(rig.told.next, kWork);
    EXPECT_FALSE(rig.clock.wake_time());

    // A pause is rest too; the period goes on, but the round it belonged to is over.
    rig.session.start(kWork, StartedBy::Button);
    rig.session.toggle();
    rig.clock.advance(1h);
    EXPECT_EQ(rig.told.next, kWork);
}

struct LockCase {
    const char* name;
    Preset running;
    bool user_paused_first;
    CountdownState while_locked;
    CountdownState after_unlock;
};

// Work pauses while the screen is locked and goes on at the unlock; a break runs on, since being
// away is its point; a pause of the user's own stays theirs.
TEST(SessionLock, PausesWorkNotABreakAndResumesOnlyItsOwnPause) {
    const LockCase cases[] = {
        {"work", kWork, false, CountdownState::Paused, CountdownState::Running},
        {"a break", kShort, false, CountdownState::Running, CountdownState::Running},
        {"work the user paused", kWork, true, CountdownState::Paused, CountdownState::Paused},
    };
    for (const LockCase& c : cases) {
        SessionRig rig(one_minute_presets({{"cycle/pause_on_lock", "True"}}));
        EXPECT_TRUE(rig.lock.watched()) << "followed from the start when the settings want it";
        rig.session.start(c.running, StartedBy::Button);
        rig.clock.advance(10s);
        if (c.user_paused_first) rig.session.toggle();
        const long left = rig.countdown().seconds_left();
        rig.lock.set(true);
        rig.clock.advance(20s);
        EXPECT_EQ(rig.countdown().state(), c.while_locked) << c.name;
        rig.lock.set(false);
        EXPECT_EQ(rig.countdown().state(), c.after_unlock) << c.name;
        if (c.while_locked == CountdownState::Paused) {
            EXPECT_EQ(rig.countdown().seconds_left(), left) << c.name << ": goes on where it was";
        }
    }
}

TEST(SessionLock, TheUsersResumeDuringTheLockMakesThePauseTheirs) {
    SessionRig rig(one_minute_presets({{"cycle/pause_on_lock", "True"}}));
    rig.session.start(kWork, StartedBy::Button);
    rig.lock.set(true);
    rig.session.toggle();  // resumed by hand: running while locked
    rig.session.toggle();  // and paused again, by hand
    rig.lock.set(false);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Paused);
}

TEST(SessionLock, AnAutomaticStartDueWhileLockedWaitsForTheUnlock) {
    SessionRig rig(
        one_minute_presets({{"cycle/pause_on_lock", "True"}, {"cycle/auto_start_work", "True"}}));
    rig.lock.set(true);
    rig.session.start(kShort, StartedBy::Button);
    rig.clock.advance(61s);
    ASSERT_EQ(rig.told.ended.size(), 1u);
    EXPECT_EQ(rig.told.ended[0].follow_up, FollowUp::AfterUnlock);
    rig.clock.advance(10min);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished);
    rig.lock.set(false);
    EXPECT_EQ(rig.told.started, (Starts{{kShort, false}, {kWork, true}}));
    EXPECT_EQ(rig.countdown().state(), CountdownState::Running);

    // A start of the user's own replaces the one held back.
    rig.clock.advance(61s);
    rig.session.start(kShort, StartedBy::Button);
    rig.lock.set(true);
    rig.clock.advance(61s);
    rig.session.start(kLong, StartedBy::Button);
    rig.lock.set(false);
    EXPECT_EQ(rig.told.started.back(), std::make_pair(kLong, false));
}

// Without the setting, the lock changes nothing, and nothing follows it until something asks.
TEST(SessionLock, IsFollowedOnlyWhenWanted) {
    SessionRig rig(one_minute_presets());
    EXPECT_FALSE(rig.lock.watched());
    rig.session.start(kWork, StartedBy::Button);
    rig.session.watch_lock();  // the settings window asks whether it can be followed
    EXPECT_TRUE(rig.lock.watched());
    EXPECT_EQ(rig.session.lock_detectable(), std::nullopt);
    rig.lock.answer(false);
    EXPECT_EQ(rig.session.lock_detectable(), false);
    EXPECT_EQ(rig.told.lock_changes, 1);
    rig.lock.set(true);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Running);

    // Saved with the setting on, the lock takes effect at its next change.
    rig.settings.set("cycle", "pause_on_lock", "True");
    rig.session.settings_changed();
    rig.lock.set(true);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Paused);
}

}  // namespace
