// Working hours on a clock moved by hand, in Tokyo's zone: outside them nothing starts by itself
// (at an end, at the unlock, at the first input) and the user's absence pauses nothing; a period
// that runs as they end finishes as it would; they begin and end by the local clock, across
// midnight and across a suspend; and the session says whether the time is within them, for the
// break screen to ask.
#include <gtest/gtest.h>

#include <ctime>

#include "fixed_zone.h"
#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using Values = std::map<std::string, std::string>;

// Local time in Tokyo, nine hours ahead of UTC; December 2026, the 15th a Tuesday.
Clock::time_point tokyo(int day, int hour, int minute, int second = 0) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return Clock::from_time_t(timegm(&t)) - 9h;
}

// Weekdays from nine to six, and Tuesday night past midnight; every preset a minute long.
Values hours(Values more = {}) {
    Values values = {{"hours/mon", "09:00-18:00"}, {"hours/tue", "09:00-18:00 22:00-02:00+1"},
                     {"hours/wed", "09:00-18:00"}, {"hours/thu", "09:00-18:00"},
                     {"hours/fri", "09:00-18:00"}, {"button/btn1_time", "1"},
                     {"button/btn2_time", "1"},    {"button/btn3_time", "1"}};
    for (const auto& [key, value] : more) values[key] = value;
    return values;
}

struct HoursRig : SessionRig {
    HoursRig(const Values& values, Clock::time_point at) : SessionRig(values) {
        idle.answer(true);
        clock.set_wall_clock_by(std::chrono::duration_cast<std::chrono::seconds>(at - clock.now()));
        // As a new window's start does: the session looks at the clock again.
        session.settings_changed();
    }
    std::size_t automatic_starts() const {
        std::size_t n = 0;
        for (const auto& [preset, automatic] : told.started) n += automatic;
        return n;
    }
};

// What follows an end: a break by itself within the hours; outside them, the period that ran
// into the evening finishes, is logged, and nothing follows.
TEST(SessionHours, NothingStartsByItselfOutsideThem) {
    const FixedZone zone(kTokyo);
    const struct {
        const char* name;
        Clock::time_point start;
        std::size_t automatic;
        FollowUp follow_up;
    } cases[] = {
        {"within", tokyo(15, 10, 0), 1, FollowUp::StartsNow},
        {"work runs past six", tokyo(15, 17, 59, 30), 0, FollowUp::None},
        {"a day off", tokyo(19, 10, 0), 0, FollowUp::None},  // Saturday
        {"Tuesday night past midnight", tokyo(16, 1, 0), 1, FollowUp::StartsNow},
        {"after that range", tokyo(16, 2, 0), 0, FollowUp::None},
    };
    for (const auto& c : cases) {
        HoursRig rig(hours({{"cycle/auto_start_breaks", "True"}}), c.start);
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(61s);
        ASSERT_EQ(rig.told.ended.size(), 1u) << c.name;
        EXPECT_EQ(rig.log.entries.size(), 1u) << c.name;
        EXPECT_EQ(rig.told.ended[0].follow_up, c.follow_up) << c.name;
        EXPECT_EQ(rig.automatic_starts(), c.automatic) << c.name;
    }
}

// A start held for the unlock or for the first input is dropped once that comes outside the
// hours; within them it starts.
TEST(SessionHours, HeldStartsComeOnlyWithinThem) {
    const FixedZone zone(kTokyo);
    const struct {
        const char* name;
        Values values;
        Clock::time_point comes;  // the unlock or the input
        std::size_t automatic;
    } cases[] = {
        {"unlocked within", hours({{"cycle/pause_on_lock", "True"}}), tokyo(15, 17, 59, 30), 1},
        {"unlocked after six", hours({{"cycle/pause_on_lock", "True"}}), tokyo(15, 18, 5), 0},
        {"input within", hours({{"presence/start_work_on_activity", "True"}}),
         tokyo(15, 17, 59, 30), 1},
        {"input after six", hours({{"presence/start_work_on_activity", "True"}}), tokyo(15, 18, 5),
         0},
    };
    for (const auto& c : cases) {
        Values values = c.values;
        values["cycle/auto_start_work"] = "True";
        HoursRig rig(values, tokyo(15, 17, 58));
        rig.lock.set(true);  // followed only with pause_on_lock
        rig.session.start(Preset::ShortBreak, StartedBy::Button);
        rig.clock.advance(61s);
        ASSERT_EQ(rig.told.ended.size(), 1u) << c.name;
        EXPECT_NE(rig.told.ended[0].follow_up, FollowUp::None) << c.name;
        rig.clock.advance(
            std::chrono::duration_cast<std::chrono::seconds>(c.comes - rig.clock.now()));
        rig.lock.set(false);
        rig.idle.input();
        EXPECT_EQ(rig.automatic_starts(), c.automatic) << c.name;
        EXPECT_FALSE(rig.idle.waits_for_input()) << c.name << ": nothing left waiting";
        rig.lock.set(true), rig.lock.set(false), rig.idle.input();
        EXPECT_EQ(rig.automatic_starts(), c.automatic) << c.name << ": nothing started later";
    }
}

// Outside the hours the absence is not counted; as they begin, it is, from the last input.
TEST(SessionHours, TheAbsencePausesWorkOnlyWithinThem) {
    const FixedZone zone(kTokyo);
    const Values away_a_minute =
        hours({{"presence/idle_pause_minutes", "1"}, {"button/btn1_time", "25"}});
    {
        HoursRig rig(away_a_minute, tokyo(15, 18, 10));
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.idle.input();
        rig.clock.advance(300s);
        EXPECT_EQ(rig.countdown().state(), CountdownState::Running) << "evening work runs on";
    }
    {
        HoursRig rig(away_a_minute, tokyo(15, 8, 59, 30));
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.idle.input();
        EXPECT_FALSE(rig.idle.waits_for_idle());
        rig.clock.advance(30s);  // nine o'clock
        EXPECT_TRUE(rig.idle.waits_for_idle());
        rig.clock.advance(29s);
        EXPECT_EQ(rig.countdown().state(), CountdownState::Running);
        rig.clock.advance(1s);  // a minute after the last input
        EXPECT_EQ(rig.session.pause_reason(), PauseReason::Idle);
    }
    {
        // Asleep across nine o'clock: the absence is followed as the machine wakes.
        HoursRig rig(away_a_minute, tokyo(15, 8, 50));
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.idle.input();
        rig.clock.sleep(20min);
        EXPECT_TRUE(rig.idle.waits_for_idle());
    }
}

// What the break screen asks: within the hours or not, by the local clock, as they begin and end
// and past midnight; always within while none are set.
TEST(SessionHours, TheSessionSaysWhetherItIsWithinThem) {
    const FixedZone zone(kTokyo);
    const struct {
        Clock::time_point at;
        bool within;
    } cases[] = {
        {tokyo(15, 8, 59, 59), false}, {tokyo(15, 9, 0), true},   {tokyo(15, 17, 59, 59), true},
        {tokyo(15, 18, 0), false},     {tokyo(15, 23, 0), true},  {tokyo(16, 1, 59, 59), true},
        {tokyo(16, 2, 0), false},      {tokyo(19, 12, 0), false}, {tokyo(21, 9, 0), true},
    };
    for (const auto& c : cases) {
        HoursRig rig(hours(), c.at);
        EXPECT_EQ(rig.session.within_working_hours(), c.within) << Clock::to_time_t(c.at);
        HoursRig none({}, c.at);
        EXPECT_TRUE(none.session.within_working_hours());
    }
    // One session over a whole day: it follows the clock as it goes.
    HoursRig rig(hours(), tokyo(15, 8, 0));
    EXPECT_FALSE(rig.session.within_working_hours());
    rig.clock.advance(1h);
    EXPECT_TRUE(rig.session.within_working_hours());
    rig.clock.advance(9h);
    EXPECT_FALSE(rig.session.within_working_hours());
}

// No break screen outside the hours: neither over a break that begins there (by itself or by the
// user's hand) nor as an offer of the break after work that ended there; one that began within
// them stays as the break runs past their end.
TEST(SessionHours, TheBreakScreenOnlyWithinThem) {
    const FixedZone zone(kTokyo);
    const struct {
        const char* name;
        Clock::time_point work_starts;
        bool auto_start;
        bool on_screen;
    } cases[] = {
        {"break by itself within", tokyo(15, 10, 0), true, true},
        {"break offered within", tokyo(15, 10, 0), false, true},
        {"break by itself after six", tokyo(15, 18, 30), true, false},
        {"break offered after six", tokyo(15, 18, 30), false, false},
        {"break begins a second before six", tokyo(15, 17, 58, 58), true, true},
    };
    for (const auto& c : cases) {
        HoursRig rig(hours({{"break_screen/mode", "firm"},
                            {"cycle/auto_start_breaks", c.auto_start ? "True" : "False"}}),
                     c.work_starts);
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(61s);
        const bool shown =
            !rig.told.break_screens.empty() && rig.told.break_screens.back().on_screen();
        EXPECT_EQ(shown, c.on_screen) << c.name;
        EXPECT_EQ(rig.session.postpone() == BreakAnswer::Done, c.on_screen) << c.name;
    }
    // A break of the user's own after six: no screen.
    HoursRig evening(hours({{"break_screen/mode", "strict"}}), tokyo(15, 19, 0));
    evening.session.start(Preset::ShortBreak, StartedBy::Button);
    EXPECT_FALSE(evening.session.break_screen().on_screen());
    // One that began at 17:59:30 runs on under its screen past six.
    HoursRig late(hours({{"break_screen/mode", "strict"}, {"button/btn2_time", "5"}}),
                  tokyo(15, 17, 59, 30));
    late.session.start(Preset::ShortBreak, StartedBy::Button);
    late.clock.advance(60s);
    EXPECT_FALSE(late.session.within_working_hours());
    EXPECT_TRUE(late.session.break_screen().on_screen());
}

}  // namespace

namespace {

// The night New York's clocks go forward, nine o'clock comes six hours after three in the
// morning's standard time: the session wakes then, by the local clock, and is within its hours.
TEST(SessionHours, TheyBeginByTheLocalClockAcrossAChangeOfTheClocks) {
    const FixedZone zone(kNewYork);
    // Sunday 2026-03-08, 01:00 EST.
    HoursRig rig({{"hours/sun", "09:00-17:00"}, {"hours/mon", "09:00-17:00"}},
                 Clock::from_time_t(1772949600));
    EXPECT_FALSE(rig.session.within_working_hours());
    // 09:00 EDT is 13:00 UTC: seven hours on, not eight.
    EXPECT_EQ(rig.clock.wake_time(), Clock::from_time_t(1772949600) + 7h);
    rig.clock.advance(7h - 1s);
    EXPECT_FALSE(rig.session.within_working_hours());
    rig.clock.advance(1s);
    EXPECT_TRUE(rig.session.within_working_hours());
    // 17:00 EDT, then Monday 09:00 EDT.
    EXPECT_EQ(rig.clock.wake_time(), Clock::from_time_t(1772949600) + 15h);
    rig.clock.advance(8h);
    EXPECT_FALSE(rig.session.within_working_hours());
    // Monday 00:00 EDT: 22 hours after 01:00 EST.
    EXPECT_EQ(rig.clock.wake_time(), Clock::from_time_t(1772949600) + 22h) << "midnight";
}

}  // namespace
