// The session on a clock moved by hand: a countdown from its start to its end, what the end
// leaves in the log and the history and in which order, the end notice, and what its observers
// are told. No window, no real time.
#include "timer_session.h"

#include <gtest/gtest.h>

#include "session_stand_ins.h"
#include "time_text.h"

namespace {

using namespace std::chrono_literals;

const std::map<std::string, std::string> kOneMinuteWork = {{"button/btn1_time", "1"}};

TEST(TimerSession, AMinuteShowsEverySecondAndEndsAtItsSixtyFirst) {
    SessionRig rig(kOneMinuteWork);
    rig.session.start(Preset::Work, StartedBy::Button);
    EXPECT_EQ(rig.told.times.back(), "00:00") << "untouched until the first tick";
    EXPECT_EQ(rig.told.ends_at, HandClock::kStart + 61s);
    EXPECT_EQ(rig.countdown().seconds_left(), 60);

    rig.clock.advance(1s);
    EXPECT_EQ(rig.told.times.back(), "01:00");
    rig.clock.advance(59s);
    EXPECT_EQ(rig.told.times.back(), "00:01");
    EXPECT_TRUE(rig.log.entries.empty());
    rig.clock.advance(1s);
    EXPECT_EQ(rig.told.times.back(), "00:00");
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished);
    EXPECT_FALSE(rig.told.ends_at);
    EXPECT_FALSE(rig.clock.ticking());
    EXPECT_EQ(rig.told.times.size(), 62u) << "one change a second, each told once";

    // One reading of the clock for the whole end: the log, the history and the notice agree.
    const auto end = HandClock::kStart + 61s;
    ASSERT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.log.entries[0],
              "1分," + local_time_text(HandClock::kStart) + "," + local_time_text(end));
    ASSERT_EQ(rig.history.runs.size(), 1u);
    const PeriodRun& run = rig.history.runs[0];
    EXPECT_EQ(run.started_at, HandClock::kStart);
    EXPECT_EQ(run.ends_at, end);
    EXPECT_EQ(run.minutes, 1);
    EXPECT_EQ(run.preset, Preset::Work);
    EXPECT_EQ(run.started_by, StartedBy::Button);
    ASSERT_EQ(rig.told.ended.size(), 1u);
    EXPECT_EQ(rig.told.ended[0].run.minutes, 1);
    EXPECT_EQ(rig.told.ended[0].run.ends_at, end) << "the end tells the run as recorded";
    EXPECT_EQ(rig.told.ended[0].next, Preset::ShortBreak);

    // Nothing more happens: a finished countdown is not resumed.
    rig.session.toggle();
    rig.clock.advance(5s);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Finished);
    EXPECT_EQ(rig.log.entries.size(), 1u);
}

// log ring → history → end notice → period end → what follows.
TEST(TimerSession, AnEndReachesTheOutsideInItsOrder) {
    SessionRig rig({{"button/btn1_time", "0"},
                    {"button/btn2_time", "5"},
                    {"timer/sound", "2"},
                    {"cycle/auto_start_breaks", "True"}});
    rig.session.start(Preset::Work, StartedBy::HotKey);
    EXPECT_EQ(rig.history.prepared, 1) << "the history may open while the countdown runs";
    rig.journal.clear();
    rig.clock.advance(1s);
    const Journal expected = {
        "history opened",
        "log 0分," + local_time_text(HandClock::kStart) + "," +
            local_time_text(HandClock::kStart + 1s),
        "history 0 1",
        "sound 2",
        "ended work",
        "started short-break by itself",
    };
    EXPECT_EQ(rig.journal, expected);
    EXPECT_TRUE(rig.told.ended[0].sound_plays);
    EXPECT_EQ(rig.told.ended[0].follow_up, FollowUp::StartsNow);
    EXPECT_EQ(rig.history.prepared, 2);
}

// The end is never silent: without a sound, the observers are told to show the message.
TEST(TimerSession, TheEndNoticeIsTheSoundOrElseTheMessage) {
    struct Case {
        const char* name;
        const char* end_type;
        bool device;
        const char* played;  // the journal's sound entry, if any
        bool sound_plays;
    } cases[] = {
        {"sound", "1", true, "sound 3", true},
        {"message", "2", true, nullptr, false},
        {"sound without a device", "1", false, "sound 3 (no device)", false},
    };
    for (const Case& c : cases) {
        SessionRig rig({{"button/btn1_time", "0"},
                        {"timer/end_type", c.end_type},
                        {"timer/sound", "3"},
                        {"timer/end_message", "お茶にしよう"}});
        rig.sound.device = c.device;
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(1s);
        const auto played = rig.journal_of("sound");
        EXPECT_EQ(played,
                  c.played ? std::vector<std::string>{c.played} : std::vector<std::string>{})
            << c.name;
        ASSERT_EQ(rig.told.ended.size(), 1u) << c.name;
        EXPECT_EQ(rig.told.ended[0].sound_plays, c.sound_plays) << c.name;
        EXPECT_EQ(rig.told.ended[0].message, "お茶にしよう") << c.name;
    }
}

// The log has the minutes in plain digits, however the preset was typed.
TEST(TimerSession, TheLogHasPlainDigits) {
    for (const char* stored : {"05", "\uFF10\uFF15", "5"}) {
        SessionRig rig({{"button/btn2_time", stored}});
        rig.session.start(Preset::ShortBreak, StartedBy::Button);
        rig.clock.advance(301s);
        ASSERT_EQ(rig.log.entries.size(), 1u) << stored;
        EXPECT_EQ(rig.log.entries[0].rfind("5分,", 0), 0u) << rig.log.entries[0];
        EXPECT_EQ(rig.told.ended[0].run.minutes, 5);
        EXPECT_EQ(rig.told.labels[1], std::string(stored) + "分") << "the button keeps the text";
    }
}

TEST(TimerSession, AStartAbandonsWhatRunsAndWhatIsPaused) {
    SessionRig rig({{"button/btn1_time", "1"}, {"button/btn2_time", "2"}});
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(30s);
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    EXPECT_EQ(rig.told.ends_at, HandClock::kStart + 30s + 121s);
    rig.clock.advance(10s);
    rig.session.toggle();
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(61s);
    ASSERT_EQ(rig.log.entries.size(), 1u) << "only the last one ends";
    EXPECT_EQ(rig.log.entries[0].rfind("1分,", 0), 0u);
    EXPECT_EQ(rig.history.runs[0].started_at, HandClock::kStart + 40s);
    // Each told with the run it was, before the start that replaced it.
    ASSERT_EQ(rig.told.abandoned.size(), 2u);
    const auto& [work, work_why] = rig.told.abandoned[0];
    EXPECT_EQ(work.preset, Preset::Work);
    EXPECT_EQ(work.started_at, HandClock::kStart);
    EXPECT_EQ(work.ends_at, HandClock::kStart + 61s) << "it was running";
    EXPECT_EQ(work_why, AbandonReason::AnotherStart);
    const auto& [paused, paused_why] = rig.told.abandoned[1];
    EXPECT_EQ(paused.preset, Preset::ShortBreak);
    EXPECT_EQ(paused.minutes, 2);
    EXPECT_FALSE(paused.ends_at) << "it was paused";
    EXPECT_EQ(paused_why, AbandonReason::AnotherStart);
    Journal starts;
    for (const std::string& told : rig.journal) {
        if (told.rfind("started", 0) == 0 || told.rfind("abandoned", 0) == 0)
            starts.push_back(told);
    }
    EXPECT_EQ(starts,
              (Journal{"started work", "abandoned work (another start)", "started short-break",
                       "abandoned short-break (another start)", "started work"}));
}

TEST(TimerSession, APauseStopsTheTicksAndTheEndInstant) {
    SessionRig rig(kOneMinuteWork);
    rig.session.toggle();  // nothing started: nothing happens
    EXPECT_EQ(rig.countdown().state(), CountdownState::Idle);

    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(10s);
    EXPECT_EQ(rig.told.times.back(), "00:51");
    rig.session.toggle();
    EXPECT_EQ(rig.countdown().state(), CountdownState::Paused);
    EXPECT_FALSE(rig.told.ends_at);
    EXPECT_FALSE(rig.clock.ticking());
    rig.clock.advance(600s);
    EXPECT_EQ(rig.told.times.back(), "00:51");

    // Resumed, it counts from where it was: 50 seconds left, the first a second from now.
    rig.session.toggle();
    EXPECT_EQ(rig.told.ends_at, HandClock::kStart + 610s + 51s);
    rig.clock.advance(1s);
    EXPECT_EQ(rig.told.times.back(), "00:50");
    rig.clock.advance(50s);
    ASSERT_EQ(rig.history.runs.size(), 1u);
    EXPECT_EQ(rig.history.runs[0].ends_at, HandClock::kStart + 661s);
    EXPECT_EQ(rig.history.runs[0].minutes, 1) << "the preset's minutes, whatever the pauses";
}

TEST(TimerSession, APresetThatIsNoNumberStartsNothing) {
    SessionRig rig({{"button/btn3_time", "15"}});
    rig.settings.set("button", "btn3_time", "x");
    rig.session.start(Preset::LongBreak, StartedBy::Button);
    EXPECT_EQ(rig.countdown().state(), CountdownState::Idle);
    EXPECT_TRUE(rig.told.started.empty());
    EXPECT_EQ(rig.history.prepared, 0);
}

// The log and the history keep a run apart: one failing is told, the other keeps it.
TEST(TimerSession, AStoreThatFailsIsToldAndTheOtherKeepsTheRun) {
    struct Case {
        const char* name;
        bool log_fails;
        RunRecorder::Result history;
        std::vector<RunStore> told;
    } cases[] = {
        {"the log", true, RunRecorder::Result::Recorded, {RunStore::Log}},
        {"the history", false, RunRecorder::Result::Failed, {RunStore::History}},
        // Why there is no history was told when it was opened.
        {"no history at all", false, RunRecorder::Result::Unavailable, {}},
    };
    for (const Case& c : cases) {
        SessionRig rig({{"button/btn1_time", "0"}});
        rig.log.fails = c.log_fails;
        rig.history.result = c.history;
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(1s);
        EXPECT_EQ(rig.told.not_stored, c.told) << c.name;
        EXPECT_EQ(rig.told.ended.size(), 1u) << c.name << ": the end goes on";
        EXPECT_EQ(rig.journal_of("log").size(), 1u) << c.name;
        EXPECT_EQ(rig.journal_of("history 0").size(), 1u) << c.name;
    }
}

// Closing the window ends its countdown: nothing is logged, and the cycle begins afresh.
TEST(TimerSession, TheWindowTakesItsCountdownWithIt) {
    SessionRig rig({{"button/btn1_time", "0"}, {"button/btn2_time", "5"}});
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(1s);
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(10s);
    EXPECT_EQ(rig.told.next, Preset::Work);
    rig.journal.clear();
    rig.session.end_with_window();
    EXPECT_EQ(rig.journal_of("sound"), std::vector<std::string>{"sound stopped"});
    EXPECT_EQ(rig.countdown().state(), CountdownState::Idle);
    EXPECT_EQ(rig.told.times.back(), "00:00");
    EXPECT_FALSE(rig.told.ends_at);
    EXPECT_FALSE(rig.clock.ticking());
    rig.clock.advance(600s);
    EXPECT_EQ(rig.log.entries.size(), 1u);
    EXPECT_EQ(rig.told.next, Preset::Work);
    rig.session.toggle();
    EXPECT_EQ(rig.countdown().state(), CountdownState::Idle) << "nothing left to resume";
}

// Ticks follow the monotonic clock, the end instant the wall clock. Set during a run, the wall
// clock moves the end, told at the next tick; the run is recorded as long as it really ran, its
// end never before its start.
TEST(TimerSession, AClockThatIsSetMovesTheEndNotTheRunsLength) {
    for (const auto step : {-3600s, 3600s, -2s}) {
        SessionRig rig(kOneMinuteWork);
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(10s);
        rig.clock.set_wall_clock_by(step);
        rig.clock.advance(1s);
        EXPECT_EQ(rig.told.ends_at, HandClock::kStart + step + 61s) << step.count();
        rig.clock.advance(50s);
        ASSERT_EQ(rig.history.runs.size(), 1u);
        const PeriodRun& run = rig.history.runs[0];
        ASSERT_TRUE(run.ends_at);
        EXPECT_EQ(*run.ends_at, HandClock::kStart + step + 61s) << step.count();
        EXPECT_EQ(*run.ends_at - run.started_at, 61s) << step.count();
        EXPECT_EQ(rig.log.entries[0],
                  "1分," + local_time_text(run.started_at) + "," + local_time_text(*run.ends_at));
    }
    // Within a second, a late tick is no step: the end stays as told.
    SessionRig rig(kOneMinuteWork);
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.set_wall_clock_by(1s);
    rig.clock.advance(1s);
    EXPECT_EQ(rig.told.ends_at, HandClock::kStart + 61s);

    // Set while paused: the resume counts from the clock as it is then, and the pause is part of
    // the run's length.
    SessionRig paused(kOneMinuteWork);
    paused.session.start(Preset::Work, StartedBy::Button);
    paused.clock.advance(10s);
    paused.session.toggle();
    paused.clock.set_wall_clock_by(-3600s);
    paused.clock.advance(30s);
    paused.session.toggle();
    EXPECT_EQ(paused.told.ends_at, HandClock::kStart - 3600s + 40s + 51s);
    paused.clock.advance(51s);
    ASSERT_EQ(paused.history.runs.size(), 1u);
    EXPECT_EQ(*paused.history.runs[0].ends_at - paused.history.runs[0].started_at, 91s);
}

// Minutes a countdown cannot hold (the time left must fit the bus's 32 bits) are refused with a
// word; whatever ran goes on. The most it holds still counts to a real instant.
TEST(TimerSession, MinutesBeyondWhatACountdownHoldsAreRefused) {
    const std::string most = std::to_string(Countdown::kMostMinutes);
    for (const std::string& minutes : {most, std::to_string(Countdown::kMostMinutes + 1),
                                       std::string("153722867"), std::string("99999999999")}) {
        SessionRig rig({{"button/btn1_time", minutes}, {"button/btn2_time", "5"}});
        rig.session.start(Preset::ShortBreak, StartedBy::Button);
        rig.clock.advance(10s);
        rig.session.start(Preset::Work, StartedBy::Button);
        if (minutes == most) {
            EXPECT_TRUE(rig.told.refused.empty());
            EXPECT_EQ(rig.countdown().minutes_text(), most);
            const auto seconds = std::chrono::minutes(Countdown::kMostMinutes) + 1s;
            EXPECT_EQ(rig.told.ends_at, HandClock::kStart + 10s + seconds);
            EXPECT_EQ(rig.countdown().seconds_left(), Countdown::kMostMinutes * 60);
            EXPECT_LE(rig.countdown().counter() + 1, 0xFFFFFFFFL) << "the bus's 32 bits";
        } else {
            EXPECT_EQ(rig.told.refused, std::vector<Preset>{Preset::Work}) << minutes;
            EXPECT_EQ(rig.countdown().minutes_text(), "5") << minutes << ": the break goes on";
            EXPECT_EQ(rig.countdown().state(), CountdownState::Running) << minutes;
            EXPECT_EQ(rig.told.started.size(), 1u) << minutes;
        }
    }
}

// Whoever comes later (the bus joins once the window is up) hears the state at once.
TEST(TimerSession, ALateObserverIsToldWhatStandsNow) {
    SessionRig rig({{"button/btn1_time", "\uFF12\uFF15"}});
    rig.session.start(Preset::Work, StartedBy::CommandLine);
    rig.clock.advance(3s);
    Journal journal;
    ToldSession late(journal);
    rig.session.add_observer(&late);
    EXPECT_EQ(late.labels, (std::vector<std::string>{"\uFF12\uFF15分", "5分", "15分"}));
    EXPECT_EQ(late.times, std::vector<std::string>{"24:58"});
    EXPECT_EQ(late.ends_at, HandClock::kStart + 1501s);
    EXPECT_EQ(late.next, Preset::ShortBreak);
    rig.session.remove_observer(&late);
    rig.clock.advance(1s);
    EXPECT_EQ(late.times.size(), 1u) << "told nothing once removed";
}

// A save takes effect at the next start, not on the countdown that runs; the labels at once.
TEST(TimerSession, ASaveRelabelsAtOnceAndTimesTheNextStart) {
    SessionRig rig(kOneMinuteWork);
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.settings.set("button", "btn1_time", "2");
    rig.session.settings_changed();
    EXPECT_EQ(rig.told.labels[0], "2分");
    rig.clock.advance(61s);
    EXPECT_EQ(rig.log.entries.back().rfind("1分,", 0), 0u);
    rig.session.start(Preset::Work, StartedBy::Button);
    EXPECT_EQ(rig.countdown().minutes_text(), "2");
}

}  // namespace
