// More minutes for a period, on a clock moved by hand: added to what runs or is paused, or the
// period that just ended goes on for them, as one run with it. Whatever way, the log and the
// history get one run with the minutes really counted, and the preset it started as.
#include <gtest/gtest.h>

#include "session_stand_ins.h"
#include "time_text.h"

namespace {

using namespace std::chrono_literals;

struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    // Up to the moment of the extension.
    std::function<void(SessionRig&)> before;
    bool carry_on;  // the notification's button; else what the command line and the bus do
    long minutes;
    bool extended;
    // The run as it is recorded once it ends: its minutes, and its length in seconds.
    long recorded_minutes;
    std::chrono::seconds recorded_length;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Extend : public ::testing::TestWithParam<Case> {};

TEST_P(Extend, OneRunWithTheMinutesReallyCounted) {
    const Case& c = GetParam();
    SessionRig rig(c.settings);
    c.before(rig);
    const auto extended_at = rig.clock.now();
    const std::size_t logged_before = rig.log.entries.size();
    EXPECT_EQ(c.carry_on ? rig.session.carry_on(c.minutes) : rig.session.extend(c.minutes),
              c.extended);
    if (!c.extended) {
        EXPECT_EQ(rig.log.entries.size(), logged_before);
        return;
    }
    EXPECT_EQ(rig.countdown().state(), CountdownState::Running);
    ASSERT_TRUE(rig.told.ends_at);
    rig.clock.advance(
        std::chrono::duration_cast<std::chrono::seconds>(*rig.told.ends_at - rig.clock.now()));
    ASSERT_EQ(rig.history.runs.size(), 1u) << "one run, not two";
    ASSERT_EQ(rig.log.entries.size(), 1u);
    const PeriodRun& run = rig.history.runs[0];
    EXPECT_EQ(run.minutes, c.recorded_minutes);
    EXPECT_EQ(run.preset, Preset::Work);
    EXPECT_EQ(run.started_at, HandClock::kStart);
    ASSERT_TRUE(run.ends_at);
    EXPECT_EQ(*run.ends_at - run.started_at, c.recorded_length);
    EXPECT_EQ(rig.log.entries[0], std::to_string(c.recorded_minutes) + "分," +
                                      local_time_text(run.started_at) + "," +
                                      local_time_text(*run.ends_at));
    EXPECT_GT(*run.ends_at, extended_at);
}

void work_for(SessionRig& rig, std::chrono::seconds by) {
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(by);
}

const std::map<std::string, std::string> kTwoMinuteWork = {{"button/btn1_time", "2"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Extend,
    ::testing::Values(
        // Started at 0, ends at 121 s; 5 more minutes: at 421 s.
        Case{"running", kTwoMinuteWork, [](auto& r) { work_for(r, 30s); }, false, 5, true, 7, 421s},
        // Paused at 30 s for 100 s: the pause is part of its length, not of its minutes.
        Case{"paused", kTwoMinuteWork,
             [](auto& r) {
                 work_for(r, 30s);
                 r.session.toggle();
                 r.clock.advance(100s);
                 r.session.toggle();
             },
             false, 5, true, 7, 521s},
        // The tick that shows 00:01 has come: one more is its end.
        Case{"at_the_end_instant", kTwoMinuteWork, [](auto& r) { work_for(r, 120s); }, false, 1,
             true, 3, 181s},
        // Ended at 121 s, the button pressed 19 s later: 5 more minutes from then, one run.
        Case{"from_the_notification", kTwoMinuteWork, [](auto& r) { work_for(r, 140s); }, true, 5,
             true, 7, 140s + 301s},
        // The command line after the end does what the button does.
        Case{"after_the_end", kTwoMinuteWork, [](auto& r) { work_for(r, 140s); }, false, 5, true, 7,
             140s + 301s},
        // The break that started by itself at the end gives way, unlogged.
        Case{"from_the_notification_while_a_break_started_by_itself",
             {{"button/btn1_time", "2"}, {"cycle/auto_start_breaks", "True"}},
             [](auto& r) { work_for(r, 140s); },
             true,
             5,
             true,
             7,
             140s + 301s},
        // A preset of 60 minutes and 60 more: 120 in all, the label showing them.
        Case{"beyond_sixty_minutes_in_all",
             {{"button/btn1_time", "60"}},
             [](auto& r) {
                 work_for(r, 10s);
                 ASSERT_TRUE(r.session.extend(60));
                 EXPECT_EQ(r.countdown().shown_time(), "119:51");
             },
             false,
             1,
             true,
             121,
             121 * 60s + 1s},
        Case{"nothing_running", kTwoMinuteWork, [](auto&) {}, false, 5, false, 0, 0s},
        Case{"nothing_ended_yet", kTwoMinuteWork, [](auto& r) { work_for(r, 10s); }, true, 5, false,
             0, 0s},
        // Asked for just after work ended, while the break that started by itself runs, more
        // minutes are the work's, as the notification's button gives them.
        Case{"from_the_command_line_as_a_break_starts_by_itself",
             {{"button/btn1_time", "2"}, {"cycle/auto_start_breaks", "True"}},
             [](auto& r) { work_for(r, 121s + 30s); },
             false,
             5,
             true,
             7,
             151s + 301s},
        // An hour's rest after the end is the rest of a long break: that end is over.
        Case{"an_hour_after_the_end", kTwoMinuteWork, [](auto& r) { work_for(r, 121s + 3600s); },
             true, 2, false, 0, 0s},
        Case{"three_hours_after_the_end_from_the_command_line", kTwoMinuteWork,
             [](auto& r) { work_for(r, 121s + 3h); }, false, 2, false, 0, 0s},
        Case{"just_under_an_hour_after_the_end", kTwoMinuteWork,
             [](auto& r) { work_for(r, 121s + 3599s); }, true, 2, true, 4, 121s + 3599s + 121s},
        // A period the user started since the end: nothing to carry on.
        Case{"after_a_start_of_the_users_own", kTwoMinuteWork,
             [](auto& r) {
                 work_for(r, 140s);
                 r.session.start(Preset::ShortBreak, StartedBy::HotKey);
             },
             true, 5, false, 0, 0s}),
    [](const auto& info) { return std::string(info.param.name); });

// A minute into the break that started by itself, more minutes are the break's: the user has
// had time to take it.
TEST(ExtendAfterWork, AMinuteIntoTheBreakTheBreakIsExtended) {
    SessionRig rig({{"button/btn1_time", "2"}, {"cycle/auto_start_breaks", "True"}});
    work_for(rig, 121s + 60s);
    ASSERT_TRUE(rig.session.extend(5));
    EXPECT_TRUE(rig.told.carried_on.empty());
    ASSERT_EQ(rig.told.extended.size(), 1u);
    EXPECT_EQ(rig.told.extended[0].first.preset, Preset::ShortBreak);
    EXPECT_EQ(rig.told.extended[0].first.minutes, 10);
    EXPECT_EQ(rig.history.runs.size(), 1u) << "the work as it ended";
}

// The cycle counts a carried-on work period once, when it really ends.
TEST(ExtendCycle, ACarriedOnPeriodCountsOnce) {
    SessionRig rig({{"button/btn1_time", "1"}, {"cycle/long_break_every", "2"}});
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_EQ(rig.session.next_period(), Preset::ShortBreak);
    ASSERT_TRUE(rig.session.carry_on(1));
    rig.clock.advance(61s);
    EXPECT_EQ(rig.session.next_period(), Preset::ShortBreak) << "counted twice";
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_EQ(rig.session.next_period(), Preset::LongBreak);
}

// The end instant moves at once, and is told.
TEST(ExtendEnd, TheEndMovesAndIsTold) {
    SessionRig rig(kTwoMinuteWork);
    work_for(rig, 30s);
    const auto before = *rig.told.ends_at;
    ASSERT_TRUE(rig.session.extend(3));
    EXPECT_EQ(*rig.told.ends_at, before + 180s);
    EXPECT_EQ(rig.countdown().shown_time(), "04:31");
    rig.session.toggle();
    ASSERT_TRUE(rig.session.extend(1));
    EXPECT_FALSE(rig.told.ends_at) << "paused: no end";
    EXPECT_EQ(rig.countdown().shown_time(), "05:31");
}

}  // namespace
