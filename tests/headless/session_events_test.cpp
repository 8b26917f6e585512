// What the session tells of its periods, on a clock moved by hand: every way a period starts,
// pauses, goes on, is extended, carried on, ends or is abandoned is told once, in order, with the
// run it concerns, so that whoever acts on the timer (a script, a media player, a break screen)
// needs nothing but the events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;

// A minute of work, two of a short break started by itself, work paused after a minute away and
// while locked.
const std::map<std::string, std::string> kSettings = {{"button/btn1_time", "1"},
                                                      {"button/btn2_time", "2"},
                                                      {"cycle/auto_start_breaks", "True"},
                                                      {"cycle/pause_on_lock", "True"},
                                                      {"presence/idle_pause_minutes", "1"}};

// Input is followed only where a story says so: otherwise a minute without it would pause work.
struct EventRig : SessionRig {
    EventRig() : SessionRig(kSettings) { lock.answer(true); }
    // What the observers were told of periods, in order.
    Journal events() const {
        Journal told;
        for (const std::string& entry : journal) {
            for (const char* kind :
                 {"started", "paused", "resumed", "extended", "carried on", "ended", "abandoned"}) {
                if (entry.rfind(kind, 0) == 0) told.push_back(entry);
            }
        }
        return told;
    }
};

struct Story {
    const char* name;
    std::function<void(EventRig&)> play;
    Journal events;
};

void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class SessionEvents : public ::testing::TestWithParam<Story> {};

TEST_P(SessionEvents, EachIsToldOnceInOrder) {
    EventRig rig;
    GetParam().play(rig);
    EXPECT_EQ(rig.events(), GetParam().events);
}

void work(EventRig& r) {
    r.session.start(Preset::Work, StartedBy::Button);
    r.idle.input();  // the click
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEvents,
    ::testing::Values(
        Story{"work_that_ends_and_a_break_that_starts_by_itself",
              [](auto& r) {
                  work(r);
                  r.clock.advance(61s);
              },
              {"started work", "ended work", "started short-break by itself"}},
        Story{"the_users_pause",
              [](auto& r) {
                  work(r);
                  r.session.toggle();
                  r.session.toggle();
              },
              {"started work", "paused work (user)", "resumed work (user)"}},
        Story{"the_lock_pauses_work_and_the_unlock_resumes_it",
              [](auto& r) {
                  work(r);
                  r.lock.set(true);
                  r.lock.set(false);
              },
              {"started work", "paused work (lock)", "resumed work (lock)"}},
        Story{"a_pause_of_the_locks_that_the_user_ends",
              [](auto& r) {
                  work(r);
                  r.lock.set(true);
                  r.session.toggle();
                  r.lock.set(false);
              },
              {"started work", "paused work (lock)", "resumed work (user)"}},
        Story{"away_from_the_desk_and_back",
              [](auto& r) {
                  r.idle.answer(true);
                  r.session.start(Preset::Work, StartedBy::Button);
                  r.clock.advance(60s);
                  r.idle.input();
              },
              {"started work", "paused work (idle)", "resumed work (idle)"}},
        Story{"more_minutes_while_it_runs_and_while_it_is_paused",
              [](auto& r) {
                  work(r);
                  r.session.extend(2);
                  r.session.toggle();
                  r.session.extend(3);
              },
              {"started work", "extended work by 2", "paused work (user)", "extended work by 3"}},
        Story{"another_start_over_what_runs_and_what_is_paused",
              [](auto& r) {
                  work(r);
                  r.session.start(Preset::LongBreak, StartedBy::HotKey);
                  r.session.toggle();
                  r.session.start_next(StartedBy::Panel);
              },
              {"started work", "abandoned work (another start)", "started long-break",
               "paused long-break (user)", "abandoned long-break (another start)", "started work"}},
        Story{"the_window_closes",
              [](auto& r) {
                  work(r);
                  r.session.end_with_window();
                  r.session.end_with_window();
              },
              {"started work", "abandoned work (window closed)"}},
        Story{"work_carried_on_over_the_break_that_started_by_itself",
              [](auto& r) {
                  work(r);
                  r.clock.advance(61s);
                  r.session.carry_on(5);
                  r.clock.advance(5min + 1s);
              },
              {"started work", "ended work", "started short-break by itself",
               "abandoned short-break (carried on)", "carried on work by 5", "ended work",
               "started short-break by itself"}},
        Story{"nothing_to_extend_or_pause_tells_nothing",
              [](auto& r) {
                  r.session.toggle();
                  r.session.extend(5);
                  r.session.carry_on(5);
                  r.session.end_with_window();
              },
              {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What each event carries: the run as it stands at that moment.
TEST(SessionEventRuns, CarryTheRunAsItStands) {
    EventRig rig;
    rig.session.set_task("資料作成");
    rig.clock.advance(10s);
    const auto started_at = rig.clock.now();
    rig.session.start(Preset::Work, StartedBy::HotKey);
    ASSERT_EQ(rig.told.started_runs.size(), 1u);
    const PeriodRun& started = rig.told.started_runs[0];
    EXPECT_EQ(started.started_at, started_at);
    EXPECT_EQ(started.preset, Preset::Work);
    EXPECT_EQ(started.minutes, 1);
    EXPECT_EQ(started.started_by, StartedBy::HotKey);
    EXPECT_FALSE(started.automatic());
    EXPECT_EQ(started.task, "資料作成");
    EXPECT_FALSE(started.carried_on);
    EXPECT_EQ(started.ends_at, started_at + 61s);

    rig.clock.advance(20s);
    rig.session.toggle();
    ASSERT_EQ(rig.told.paused.size(), 1u);
    EXPECT_FALSE(rig.told.paused[0].first.ends_at) << "a paused run has no end yet";
    rig.clock.advance(100s);
    rig.session.toggle();
    ASSERT_EQ(rig.told.resumed.size(), 1u);
    EXPECT_EQ(rig.told.resumed[0].first.ends_at, rig.clock.now() + 41s);
    EXPECT_EQ(rig.told.resumed[0].first.started_at, started_at) << "still the same run";

    rig.session.extend(2);
    ASSERT_EQ(rig.told.extended.size(), 1u);
    EXPECT_EQ(rig.told.extended[0].first.minutes, 3);
    EXPECT_EQ(rig.told.extended[0].first.ends_at, rig.clock.now() + 41s + 120s);
    EXPECT_EQ(rig.told.extended[0].second, 2);
    EXPECT_EQ(rig.session.run()->minutes, 3) << "the session tells the same";

    // The end carries the run as the log and the history were given it.
    rig.clock.advance(161s);
    ASSERT_EQ(rig.told.ended.size(), 1u);
    const PeriodRun& ended = rig.told.ended[0].run;
    ASSERT_EQ(rig.history.runs.size(), 1u);
    const PeriodRun& recorded = rig.history.runs[0];
    EXPECT_EQ(ended.started_at, recorded.started_at);
    EXPECT_EQ(ended.ends_at, recorded.ends_at);
    EXPECT_EQ(ended.ends_at, rig.clock.now());
    EXPECT_EQ(ended.minutes, 3);
    EXPECT_EQ(ended.task, "資料作成");
    EXPECT_EQ(rig.log.entries[0], log_entry(ended));

    // The break that started by itself says so, and has no task.
    ASSERT_EQ(rig.told.started_runs.size(), 2u);
    EXPECT_TRUE(rig.told.started_runs[1].automatic());
    EXPECT_EQ(rig.told.started_runs[1].task, "");
    EXPECT_EQ(rig.told.ended[0].next, Preset::ShortBreak);
    EXPECT_EQ(rig.told.ended[0].follow_up, FollowUp::StartsNow);

    // Carried on, the work is the same run again, not a new start.
    ASSERT_TRUE(rig.session.carry_on(5));
    ASSERT_EQ(rig.told.carried_on.size(), 1u);
    const PeriodRun& carried = rig.told.carried_on[0].first;
    EXPECT_TRUE(carried.carried_on);
    EXPECT_EQ(carried.started_at, recorded.started_at);
    EXPECT_EQ(carried.minutes, 8);
    EXPECT_EQ(carried.started_by, StartedBy::HotKey);
    EXPECT_EQ(carried.ends_at, rig.clock.now() + 5min + 1s);
    EXPECT_EQ(rig.told.started_runs.size(), 2u);
    ASSERT_EQ(rig.told.abandoned.size(), 1u);
    EXPECT_TRUE(rig.told.abandoned[0].first.automatic());
    EXPECT_EQ(rig.told.abandoned[0].second, AbandonReason::CarriedOn);
}

// Whoever is told of a pause may ask the session why, and hears the same.
class PauseReasonAsked : public SessionObserver {
public:
    explicit PauseReasonAsked(const TimerSession& session) : session_(session) {}
    std::vector<PauseReason> asked;

private:
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point>) override {
        if (countdown.state() == CountdownState::Paused) asked.push_back(session_.pause_reason());
    }
    const TimerSession& session_;
};

TEST(SessionEventRuns, APauseIsToldWithItsReasonAlreadyStanding) {
    EventRig rig;
    rig.idle.answer(true);
    PauseReasonAsked asking(rig.session);
    rig.session.add_observer(&asking);
    work(rig);
    rig.lock.set(true);
    rig.lock.set(false);
    rig.session.toggle();
    rig.session.toggle();
    rig.clock.advance(60s);
    EXPECT_EQ(asking.asked,
              (std::vector<PauseReason>{PauseReason::Lock, PauseReason::User, PauseReason::Idle}));
    rig.session.remove_observer(&asking);
}

}  // namespace
