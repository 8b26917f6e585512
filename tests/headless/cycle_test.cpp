/*
 * Feeds starts, pauses, resumes and ends of periods to a Cycle at made-up instants and checks
 * which period it says comes next, when a long rest turns that to work, and where a period stands
 * in its round. The scenarios are tables: small helpers build steps, and one loop applies each
 * step and then asks for the next period at that same instant, so a step's result depends on the
 * ones before it in its scenario. The last tests cover the numbers and words of the presets, and
 * how the auto-start switches and a locked screen decide whether the next period starts now, after
 * the unlock or not at all.
 */
#include "cycle.h"

#include <gtest/gtest.h>

#include <vector>

#include "follow_up.h"

namespace {

using namespace std::chrono_literals;

constexpr Preset kWork = Preset::Work;
constexpr Preset kShort = Preset::ShortBreak;
constexpr Preset kLong = Preset::LongBreak;

// Look sends the cycle nothing and merely asks again at a later minute, which shows what the
// passing of time changes without an event.
enum class Do { Start, Pause, Resume, Finish, Look, SetEvery };

// The two fields with defaults stand last, so the helpers for steps that need neither can leave
// them out of the braces.
struct Step {
    Do what;
    int minute;             // since the scenario began
    Preset next;            // what comes next after the step
    Preset period = kWork;  // with Start
    long every = 0;         // with SetEvery
};

Step start(int minute, Preset period, Preset next) { return {Do::Start, minute, next, period}; }
Step finish(int minute, Preset next) { return {Do::Finish, minute, next}; }
Step pause(int minute, Preset next) { return {Do::Pause, minute, next}; }
Step resume(int minute, Preset next) { return {Do::Resume, minute, next}; }
Step look(int minute, Preset next) { return {Do::Look, minute, next}; }
// The kWork here only fills the place before every, since the braces set the fields in order; the
// loop reads period for Start alone.
Step set_every(int minute, long every, Preset next) {
    return {Do::SetEvery, minute, next, kWork, every};
}

// A period that starts at minute and runs for length, with what comes next while it runs and
// after it ends.
std::vector<Step> period(int minute, Preset p, int length, Preset next_while, Preset next_after) {
    // period(25, kShort, 5, kWork, kWork) becomes a start at minute 25 and an end at minute 30,
    // with work expected after both.
    return {start(minute, p, next_while), finish(minute + length, next_after)};
}

struct Scenario {
    const char* name;
    // How many work periods lead to a long break: 1 makes each break long, 0 means there is none.
    long every;
    // Groups let the two steps of period() stand beside hand-written lists in one row; they run
    // one after another as a single sequence.
    std::vector<std::vector<Step>> steps;
};

// The limit of an hour is tested from both sides. Work that ends at minute 55 still leaves the
// long break due at 114, 59 minutes on, and gives work at 115, exactly 60 on. A pause at 40 does
// the same at 99 and 100, and work resumed at 110 is then the first of a new round, so with N = 2
// a short break follows it.
TEST(Cycle, Scenarios) {
    // Several rows rest on what is counted. With N = 3, one work done, a second abandoned at
    // minute 40 and another finished at 70 make two, so a short break follows; counting the
    // abandoned one would make three and call for the long break. The work that is running does
    // count towards its own break: with N = 4 the fourth names the long break from its start.
    const Scenario scenarios[] = {
        {"nothing yet: work", 4, {{look(0, kWork)}}},
        {"four work periods, then the long break, then a new count",
         4,
         {period(0, kWork, 25, kShort, kShort), period(25, kShort, 5, kWork, kWork),
          period(30, kWork, 25, kShort, kShort), period(55, kShort, 5, kWork, kWork),
          period(60, kWork, 25, kShort, kShort), period(85, kShort, 5, kWork, kWork),
          // The fourth: its break is the long one, already while it runs.
          period(90, kWork, 25, kLong, kLong), period(115, kLong, 15, kWork, kWork),
          period(130, kWork, 25, kShort, kShort)}},
        {"N = 0: never a long break",
         0,
         {period(0, kWork, 25, kShort, kShort), period(25, kShort, 5, kWork, kWork),
          period(30, kWork, 25, kShort, kShort), period(55, kShort, 5, kWork, kWork),
          period(60, kWork, 25, kShort, kShort), period(85, kShort, 5, kWork, kWork),
          period(90, kWork, 25, kShort, kShort)}},
        {"N = 1: every break is long",
         1,
         {period(0, kWork, 25, kLong, kLong), period(25, kLong, 15, kWork, kWork),
          period(40, kWork, 25, kLong, kLong)}},
        {"either break first: work",
         4,
         {period(0, kShort, 5, kWork, kWork), period(5, kLong, 15, kWork, kWork)}},
        {"work twice in a row counts twice",
         2,
         {period(0, kWork, 25, kShort, kShort), period(25, kWork, 25, kLong, kLong)}},
        {"a long break started early closes the round",
         4,
         {period(0, kWork, 25, kShort, kShort),
          {start(25, kLong, kWork)},
          period(30, kWork, 25, kShort, kShort)}},
        {"a short break in place of the long one leaves the long one due",
         2,
         {period(0, kWork, 25, kShort, kShort), period(25, kShort, 5, kWork, kWork),
          period(30, kWork, 25, kLong, kLong), period(55, kShort, 5, kWork, kWork),
          period(60, kWork, 25, kLong, kLong)}},
        {"an abandoned work period does not count",
         3,
         {period(0, kWork, 25, kShort, kShort),
          period(25, kShort, 5, kWork, kWork),
          {start(30, kWork, kShort), start(40, kShort, kWork)},
          period(45, kWork, 25, kShort, kShort)}},
        {"an hour's rest after work: work and a new count",
         2,
         {period(0, kWork, 25, kShort, kShort),
          period(25, kShort, 5, kWork, kWork),
          period(30, kWork, 25, kLong, kLong),
          {look(114, kLong), look(115, kWork)},
          period(116, kWork, 25, kShort, kShort)}},
        {"an hour's pause within work: the round starts again when it goes on",
         2,
         {period(0, kWork, 25, kShort, kShort),
          period(25, kShort, 5, kWork, kWork),
          {start(30, kWork, kLong), pause(40, kLong), look(99, kLong), look(100, kWork),
           resume(110, kShort), finish(125, kShort)},
          period(125, kShort, 5, kWork, kWork),
          period(130, kWork, 25, kLong, kLong)}},
        {"a short pause changes nothing",
         2,
         {period(0, kWork, 25, kShort, kShort),
          period(25, kShort, 5, kWork, kWork),
          {start(30, kWork, kLong), pause(40, kLong), resume(99, kLong), finish(114, kLong)}}},
        {"a new N counts at once",
         4,
         {period(0, kWork, 25, kShort, kShort),
          period(25, kShort, 5, kWork, kWork),
          period(30, kWork, 25, kShort, kShort),
          {set_every(55, 2, kLong)},
          {set_every(56, 0, kShort)},
          {set_every(57, 3, kShort)}}},
    };
    // Instants are built from a fixed origin, not read from the real clock, so an hour's rest
    // takes no waiting and results don't vary between runs.
    const auto origin = Cycle::Clock::time_point{} + 1000h;
    for (const Scenario& scenario : scenarios) {
        // A new cycle for each scenario keeps counts from leaking between rows, while the groups
        // within a row share it.
        Cycle cycle(scenario.every);
        int index = 0;
        for (const auto& group : scenario.steps) {
            for (const Step& step : group) {
                const auto at = origin + std::chrono::minutes(step.minute);
                switch (step.what) {
                    case Do::Start:
                        cycle.started(step.period, at);
                        break;
                    case Do::Pause:
                        cycle.paused(at);
                        break;
                    case Do::Resume:
                        cycle.resumed(at);
                        break;
                    case Do::Finish:
                        cycle.finished(at);
                        break;
                    case Do::Look:
                        break;
                    case Do::SetEvery:
                        // This call takes no instant: the new N is held against the work already
                        // counted. After two finished periods, N = 2 gives the long break at once,
                        // 0 gives a short one, and so does 3, as two is still below it.
                        cycle.set_long_break_every(step.every);
                        break;
                }
                // Asked after the event and at its own instant, so this checks the state the step
                // leaves behind. The index runs on across groups, from 0, to find the failing step
                // in its row.
                EXPECT_EQ(cycle.next(at), step.next)
                    << scenario.name << ", step " << index << " at minute " << step.minute;
                ++index;
            }
        }
    }
}

// fresh_start_at gives an instant only while waiting can change the answer: it is empty during a
// running period and when work comes next anyway.
TEST(Cycle, TheHourThatTurnsTheNextPeriodToWork) {
    const auto t = Cycle::Clock::time_point{} + 1000h;
    Cycle cycle(4);
    EXPECT_FALSE(cycle.fresh_start_at(t)) << "nothing yet: work already";
    cycle.started(kWork, t);
    EXPECT_FALSE(cycle.fresh_start_at(t + 1min)) << "running";
    cycle.paused(t + 10min);
    // The hour counts from the pause at minute 10, not from the minute of asking, 11.
    EXPECT_EQ(cycle.fresh_start_at(t + 11min), t + 10min + Cycle::kFreshStartAfter);
    cycle.resumed(t + 20min);
    cycle.finished(t + 35min);
    // Resuming dropped the pause's instant; the end at minute 35 is now what the hour counts from.
    EXPECT_EQ(cycle.fresh_start_at(t + 36min), t + 35min + Cycle::kFreshStartAfter);
    // The instant announced and the answer of next() must agree: at that very moment, not just
    // after it, work is next.
    EXPECT_EQ(cycle.next(t + 35min + Cycle::kFreshStartAfter), kWork);
    cycle.started(kShort, t + 40min);
    cycle.finished(t + 45min);
    EXPECT_FALSE(cycle.fresh_start_at(t + 46min)) << "after a break: work already";
}

// Where each period stands in the round that the long break closes: the work that runs is the
// next of N, the break after it follows it; the long break, and a cycle without one, tell none.
TEST(Cycle, ThePlaceInTheRound) {
    using Place = std::optional<std::pair<long, long>>;
    // Turns the cycle's own place type into an optional pair, so one comparison covers both
    // numbers as well as the case of no place.
    const auto place = [](const Cycle& c) -> Place {
        const auto p = c.place();
        return p ? Place(std::make_pair(p->number, p->of)) : std::nullopt;
    };
    // Starts and ends all fall on this one instant, so no rest builds up and the place moves by
    // counting alone.
    const Cycle::Clock::time_point t0{};
    Cycle c(3);
    EXPECT_EQ(place(c), std::nullopt) << "nothing started";
    c.started(kShort, t0);
    EXPECT_EQ(place(c), std::nullopt) << "a break before any work";
    const std::pair<Preset, Place> steps[] = {
        {kWork, std::make_pair(1L, 3L)}, {kShort, std::make_pair(1L, 3L)},
        {kWork, std::make_pair(2L, 3L)}, {kShort, std::make_pair(2L, 3L)},
        {kWork, std::make_pair(3L, 3L)}, {kLong, std::nullopt},
        {kWork, std::make_pair(1L, 3L)},
    };
    // The rows run on one cycle and must stay in order. The place is the same while a period runs
    // and after it ends: the second work is 2 of 3 while running, when one is finished, and still
    // 2 of 3 once two are.
    for (const auto& [period, expected] : steps) {
        c.started(period, t0);
        EXPECT_EQ(place(c), expected) << facts_of(period).word << " running";
        c.finished(t0);
        EXPECT_EQ(place(c), expected) << facts_of(period).word << " ended";
    }
    // An abandoned work counts for nothing; a count beyond N (a short break chosen instead of
    // the long one) stays at N.
    Cycle more(2);
    // Three finished works with N = 2 and no long break between them push the count past N, and
    // the break after them still reads 2 of 2.
    for (int i = 0; i < 3; ++i) {
        more.started(kWork, t0);
        more.finished(t0);
    }
    more.started(kShort, t0);
    EXPECT_EQ(place(more), std::make_pair(2L, 2L));
    Cycle never(0);
    never.started(kWork, t0);
    EXPECT_EQ(place(never), std::nullopt);
}

TEST(Cycle, PresetsAndWords) {
    EXPECT_EQ(preset_numbered(1), kWork);
    EXPECT_EQ(preset_numbered(2), kShort);
    EXPECT_EQ(preset_numbered(3), kLong);
    // 0 and 4 lie just outside the valid numbers 1 to 3; these give an empty result, not some
    // default preset.
    for (const int preset : {0, 4, -1}) EXPECT_FALSE(preset_numbered(preset)) << preset;
    EXPECT_STREQ(facts_of(kWork).word, "work");
    EXPECT_STREQ(facts_of(kShort).word, "short-break");
    EXPECT_STREQ(facts_of(kLong).word, "long-break");
}

// The breaks switch covers short and long breaks alike, the work switch covers work. The lock can
// delay a start that a switch allows but never causes one: with both switches off, a locked screen
// still gives None.
TEST(FollowUp, SwitchesAndTheLock) {
    struct Case {
        bool breaks, work, pause_on_lock, locked;
        Preset next;
        FollowUp expected;
    } cases[] = {
        {false, false, false, false, kShort, FollowUp::None},
        {false, false, true, true, kWork, FollowUp::None},
        {true, false, false, false, kShort, FollowUp::StartsNow},
        {true, false, false, false, kLong, FollowUp::StartsNow},
        {true, false, false, false, kWork, FollowUp::None},
        {false, true, false, false, kWork, FollowUp::StartsNow},
        {false, true, false, false, kLong, FollowUp::None},
        // The lock holds a start back only when the settings pause for it.
        {true, true, false, true, kWork, FollowUp::StartsNow},
        {true, true, true, true, kWork, FollowUp::AfterUnlock},
        {true, true, true, true, kShort, FollowUp::AfterUnlock},
        {true, true, true, false, kShort, FollowUp::StartsNow},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so no switch carries over from the case before.
        CycleSettings settings;
        settings.auto_start_breaks = c.breaks;
        settings.auto_start_work = c.work;
        settings.pause_on_lock = c.pause_on_lock;
        EXPECT_EQ(follow_up_for(settings, c.next, c.locked), c.expected)
            << c.breaks << c.work << c.pause_on_lock << c.locked << " " << facts_of(c.next).word;
    }
    CycleSettings pausing;
    pausing.pause_on_lock = true;
    EXPECT_TRUE(pauses_while_locked(pausing, kWork));
    // A break that is running goes on behind the lock, although in the table above the start of a
    // break does wait for the unlock.
    EXPECT_FALSE(pauses_while_locked(pausing, kShort));
    EXPECT_FALSE(pauses_while_locked(pausing, kLong));
    EXPECT_FALSE(pauses_while_locked(CycleSettings{}, kWork));
}

}  // namespace
