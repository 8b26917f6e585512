// A pause for a while on a clock moved by hand, in a zone fixed for the test: whatever runs
// pauses and nothing starts by itself until its end, when it all goes on by itself and says so; a
// start or a resume of the user's own ends it early; its end comes after midnight, across the
// clocks' changes and across a suspend as the local clock says.
#include <gtest/gtest.h>

#include <ctime>

#include "fixed_zone.h"
#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using Reason = PauseReason;

constexpr auto kRunning = CountdownState::Running;
constexpr auto kPaused = CountdownState::Paused;
constexpr auto kFinished = CountdownState::Finished;

// Builds an instant from calendar fields read as UTC. timegm ignores the process's time zone,
// where mktime would read the fields in whichever zone the test has fixed, so an expected instant
// can't shift along with the zone under test.
Clock::time_point utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so December 2026 goes in as 126 and 11;
    // the day of the month counts from 1 and stays as it is. The seconds are left at zero by the
    // initialiser.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return Clock::from_time_t(timegm(&t));
}

// The wall clock set to the instant, as at the start of a test's day; the session looks again.
void set_clock(SessionRig& rig, Clock::time_point at) {
    // The clock takes a shift rather than a target, so the distance from its present reading is
    // passed; it may be negative. The cast is needed because system_clock can count finer than
    // seconds, and such a duration does not convert to seconds implicitly.
    rig.clock.set_wall_clock_by(
        std::chrono::duration_cast<std::chrono::seconds>(at - rig.clock.now()));
    rig.session.settings_changed();
}

struct Step {
    const char* what;
    std::function<void(SessionRig&)> act;
    CountdownState state;
    // Why the countdown is paused, not whether a pause for a while holds: with nothing running an
    // hour's pause gives Idle, None and 3600 s left.
    Reason reason;
    const char* shown;                         // the label
    std::optional<std::chrono::seconds> left;  // until the pause's end; nothing: none holds
};

struct Story {
    const char* name;
    std::map<std::string, std::string> values;
    std::vector<Step> steps;
    std::vector<std::string> journal;  // what the session told and did, of the kinds below
};

// GoogleTest finds this by argument-dependent lookup and prints the story's name as the parameter.
// The suite below gives no name generator, so its tests are only numbered and this name tells them
// apart.
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class PauseForAWhile : public ::testing::TestWithParam<Story> {};

// Plays one story on a single rig, so each step starts from what the one before left behind. The
// step checks are mostly EXPECTs, which let a story run on after a mismatch, each message naming
// its step.
TEST_P(PauseForAWhile, Story) {
    // Declared before the rig, so the zone is fixed before the session is built and is released
    // only after the session has gone.
    const FixedZone zone(kTokyo);
    SessionRig rig(GetParam().values);
    for (const Step& step : GetParam().steps) {
        step.act(rig);
        EXPECT_EQ(rig.countdown().state(), step.state) << step.what;
        EXPECT_EQ(rig.session.pause_reason(), step.reason) << step.what;
        EXPECT_EQ(rig.countdown().shown_time(), step.shown) << step.what;
        const auto until = rig.session.paused_until();
        EXPECT_EQ(until.has_value(), step.left.has_value()) << step.what;
        // Read only when both sides hold a value; the line above has already reported a mismatch,
        // and dereferencing an empty optional would be undefined.
        if (until && step.left) {
            EXPECT_EQ(*until - rig.clock.now(), *step.left) << step.what;
        }
        // Told as it is: the observers' last word is the session's.
        ASSERT_FALSE(rig.told.paused_until.empty());
        // Two empty optionals compare equal, so this also covers the steps without a pause. The
        // ASSERT above keeps back() off an empty vector, and it also demands that observers have
        // been told something before any pause is set, as in the first story's first step.
        EXPECT_EQ(rig.told.paused_until.back(), until) << step.what;
    }
    std::vector<std::string> journal;
    for (const std::string& entry : rig.journal) {
        for (const char* kind : {"paused", "resumed", "pause over", "started", "ended"}) {
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            // None of the kinds is a prefix of another, so an entry is taken at most once.
            if (entry.rfind(kind, 0) == 0) journal.push_back(entry);
        }
    }
    // Compared whole and in order, so an unexpected extra entry fails the story as much as a
    // missing one.
    EXPECT_EQ(journal, GetParam().journal);
}

// The label keeps its old text until the first tick, hence "00:00" right after a start. That tick
// shows 25:00, so after n seconds it reads 25:01 less n: 24:51 after 10 s, 24:01 after 60 s.
void start_work(SessionRig& r) { r.session.start(Preset::Work, StartedBy::Button); }

const std::map<std::string, std::string> kMinutePresets = {
    {"button/btn1_time", "1"}, {"button/btn2_time", "1"}, {"button/btn3_time", "1"}};

// map::insert leaves keys that are already there, so a story's own length for a preset would win
// over the minute given here.
std::map<std::string, std::string> with(std::map<std::string, std::string> values) {
    values.insert(kMinutePresets.begin(), kMinutePresets.end());
    return values;
}

// Stories that end a pause early still run the clock past its old end: no "pause over" in the
// journal shows that the dropped end stayed silent. In the one that moves the end, the hour is
// asked for 60 s in, so it ends at 3660 s; at 1860 s, past the first end, 1800 s are left.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseForAWhile,
    ::testing::Values(
        Story{"work_pauses_and_goes_on_by_itself",
              {},
              {{"a minute of work", [](auto& r) { start_work(r), r.clock.advance(60s); }, kRunning,
                Reason::None, "24:01", std::nullopt},
               {"30 minutes' pause", [](auto& r) { EXPECT_TRUE(r.session.pause_for(30min)); },
                kPaused, Reason::ForAWhile, "24:01", 1800s},
               {"a second before its end", [](auto& r) { r.clock.advance(1799s); }, kPaused,
                Reason::ForAWhile, "24:01", 1s},
               {"its end", [](auto& r) { r.clock.advance(1s); }, kRunning, Reason::None, "24:01",
                std::nullopt},
               {"counting on", [](auto& r) { r.clock.advance(1s); }, kRunning, Reason::None,
                "24:00", std::nullopt}},
              {"started work", "paused work (for a while)", "resumed work (for a while)",
               "pause over, work goes on"}},
        Story{"nothing_starts_by_itself_until_its_end",
              with({{"cycle/auto_start_work", "True"}, {"cycle/pause_on_lock", "True"}}),
              {{"a break, then the screen locked",
                [](auto& r) {
                    r.session.start(Preset::ShortBreak, StartedBy::Button);
                    // Locked before the break runs out, so the work due to start by itself is held
                    // back and is still waiting when the pause is asked for.
                    r.lock.set(true);
                    // A one-minute period ends on its 61st second, the first tick having shown the
                    // full minute.
                    r.clock.advance(61s);
                },
                kFinished, Reason::None, "00:00", std::nullopt},
               {"10 minutes' pause", [](auto& r) { EXPECT_TRUE(r.session.pause_for(10min)); },
                kFinished, Reason::None, "00:00", 600s},
               {"unlocked meanwhile", [](auto& r) { r.lock.set(false), r.clock.advance(60s); },
                kFinished, Reason::None, "00:00", 540s},
               {"its end: the work held back starts", [](auto& r) { r.clock.advance(540s); },
                kRunning, Reason::None, "00:00", std::nullopt}},
              {"started short-break", "ended short-break", "pause over", "started work by itself"}},
        Story{"a_start_of_the_users_own_ends_it_early",
              {},
              {{"an hour's pause, nothing running",
                [](auto& r) { EXPECT_TRUE(r.session.pause_for(60min)); }, CountdownState::Idle,
                Reason::None, "00:00", 3600s},
               {"work started", [](auto& r) { r.clock.advance(60s), start_work(r); }, kRunning,
                Reason::None, "00:00", std::nullopt},
               {"the hour over", [](auto& r) { r.clock.advance(3600s); }, kFinished, Reason::None,
                "00:00", std::nullopt}},
              {"started work", "ended work"}},
        Story{"a_resume_of_the_users_own_ends_it_early",
              {},
              {{"work, then an hour's pause",
                [](auto& r) { start_work(r), r.clock.advance(10s), r.session.pause_for(60min); },
                kPaused, Reason::ForAWhile, "24:51", 3600s},
               {"resumed by the user", [](auto& r) { r.clock.advance(60s), r.session.toggle(); },
                kRunning, Reason::None, "24:51", std::nullopt},
               {"the hour over", [](auto& r) { r.clock.advance(3600s); }, kFinished, Reason::None,
                "00:00", std::nullopt}},
              {"started work", "paused work (for a while)", "resumed work (user)", "ended work"}},
        Story{"the_users_pause_becomes_the_pause_for_a_while",
              {},
              {{"paused by the user",
                [](auto& r) { start_work(r), r.clock.advance(10s), r.session.toggle(); }, kPaused,
                Reason::User, "24:51", std::nullopt},
               {"5 minutes' pause", [](auto& r) { r.session.pause_for(5min); }, kPaused,
                Reason::ForAWhile, "24:51", 300s},
               {"its end", [](auto& r) { r.clock.advance(300s); }, kRunning, Reason::None,
                "24:51", std::nullopt}},
              {"started work", "paused work (user)", "resumed work (for a while)",
               "pause over, work goes on"}},
        Story{"another_moves_its_end",
              {},
              {{"30 minutes' pause", [](auto& r) { start_work(r), r.session.pause_for(30min); },
                kPaused, Reason::ForAWhile, "25:00", 1800s},
               {"then an hour's", [](auto& r) { r.clock.advance(60s), r.session.pause_for(60min); },
                kPaused, Reason::ForAWhile, "25:00", 3600s},
               {"the first end passes", [](auto& r) { r.clock.advance(1800s); }, kPaused,
                Reason::ForAWhile, "25:00", 1800s},
               {"the second", [](auto& r) { r.clock.advance(1800s); }, kRunning, Reason::None,
                "25:00", std::nullopt}},
              {"started work", "paused work (for a while)", "resumed work (for a while)",
               "pause over, work goes on"}},
        Story{"locked_at_its_end_the_lock_holds_it",
              {{"cycle/pause_on_lock", "True"}},
              {{"work paused for 10 minutes, then locked",
                [](auto& r) {
                    start_work(r), r.clock.advance(10s), r.session.pause_for(10min);
                    // The lock comes second, so the reason stays ForAWhile while both hold. At the
                    // pause's end it turns to Lock without a new "paused" entry, and "pause over"
                    // comes without "work goes on".
                    r.lock.set(true);
                },
                kPaused, Reason::ForAWhile, "24:51", 600s},
               {"its end, still locked", [](auto& r) { r.clock.advance(600s); }, kPaused,
                Reason::Lock, "24:51", std::nullopt},
               {"unlocked", [](auto& r) { r.lock.set(false); }, kRunning, Reason::None, "24:51",
                std::nullopt}},
              {"started work", "paused work (for a while)", "pause over", "resumed work (lock)"}},
        Story{"across_a_suspend",
              {},
              {{"work paused for 30 minutes",
                [](auto& r) { start_work(r), r.clock.advance(10s), r.session.pause_for(30min); },
                kPaused, Reason::ForAWhile, "24:51", 1800s},
               {"the machine sleeps two hours", [](auto& r) { r.clock.sleep(7200s); }, kRunning,
                Reason::None, "24:51", std::nullopt},
               {"and counts on", [](auto& r) { r.clock.advance(1s); }, kRunning, Reason::None,
                "24:50", std::nullopt}},
              {"started work", "paused work (for a while)", "resumed work (for a while)",
               "pause over, work goes on"}}));

// Until an hour on the local clock: tomorrow's across midnight, and as the clock reads it the
// night it changes; a span of minutes is as long as the minutes, whatever the clock shows.
TEST(PauseUntilAnHour, EndsWhenTheLocalClockShowsIt) {
    {
        const FixedZone zone(kTokyo);
        SessionRig rig;
        set_clock(rig, utc(2026, 12, 15, 14, 30));  // 23:30 JST
        // The hour is given in minutes since local midnight, here 540. 09:00 has already gone by
        // at 23:30, so the next one is meant.
        ASSERT_TRUE(rig.session.pause_until_time_of_day(9 * 60));
        EXPECT_EQ(rig.session.paused_until(), utc(2026, 12, 16, 0, 0));  // 09:00 the next day
        // From 23:30 to 09:00 is nine and a half hours; this stops one second short to show that
        // the end does not come early.
        rig.clock.advance(9h + 29min + 59s);
        EXPECT_TRUE(rig.told.pauses_over.empty());
        rig.clock.advance(1s);
        EXPECT_EQ(rig.told.pauses_over.size(), 1u);
        EXPECT_FALSE(rig.session.paused_until());
    }
    {
        const FixedZone zone(kNewYork);
        SessionRig rig;
        set_clock(rig, utc(2026, 3, 8, 6, 0));  // 01:00 EST, the night the clocks go forward
        // The clock skips from 02:00 to 03:00, so 09:00 is eight hours on by its face but seven in
        // real time; adding the face's difference would end the pause an hour late.
        ASSERT_TRUE(rig.session.pause_until_time_of_day(9 * 60));
        EXPECT_EQ(rig.session.paused_until(), utc(2026, 3, 8, 13, 0));  // seven hours on
        // Replaces the pause until 09:00 with one that ends sooner. Two real hours from 01:00 EST
        // bring the clock to 04:00, not 03:00.
        ASSERT_TRUE(rig.session.pause_for(120min));
        EXPECT_EQ(rig.session.paused_until(), utc(2026, 3, 8, 8, 0));  // 04:00 EDT
        // The March pause has not run out when the clock jumps past its end; the request below
        // sets an end of its own.
        set_clock(rig, utc(2026, 11, 1, 4, 30));  // 00:30 EDT, the night they go back
        // 01:30 comes twice this night, at 05:30 UTC in EDT and at 06:30 UTC in EST; the earlier
        // one is expected.
        ASSERT_TRUE(rig.session.pause_until_time_of_day(90));
        EXPECT_EQ(rig.session.paused_until(), utc(2026, 11, 1, 5, 30));  // the first 01:30
    }
}

TEST(PauseUntilAnHour, AnEndThatIsNotAheadIsRefused) {
    SessionRig rig;
    // An end at this very instant is refused too: it must lie strictly ahead.
    EXPECT_FALSE(rig.session.pause_until(rig.clock.now()));
    EXPECT_FALSE(rig.session.pause_until(rig.clock.now() - 1s));
    EXPECT_FALSE(rig.session.pause_for(0min));
    // One past the last minute of the day, 1439 for 23:59; the next line tries the other side of
    // the range.
    EXPECT_FALSE(rig.session.pause_until_time_of_day(24 * 60));
    EXPECT_FALSE(rig.session.pause_until_time_of_day(-1));
    // The refused requests must leave no pause behind.
    EXPECT_FALSE(rig.session.paused_until());
    // One second ahead is enough, which pins the limit from the other side.
    EXPECT_TRUE(rig.session.pause_until(rig.clock.now() + 1s));
}

// The window's closing ends the countdown and the pause for a while with it, unsaid.
TEST(PauseUntilAnHour, GoesWithTheWindow) {
    SessionRig rig;
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.session.pause_for(10min);
    rig.session.end_with_window();
    EXPECT_FALSE(rig.session.paused_until());
    EXPECT_EQ(rig.session.pause_reason(), Reason::None);
    // No time has passed since the pause was asked for, so its full ten minutes reach the exact
    // instant at which an end still pending would be announced.
    rig.clock.advance(600s);
    EXPECT_TRUE(rig.told.pauses_over.empty());
}

}  // namespace
