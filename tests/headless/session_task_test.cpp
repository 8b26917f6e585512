// The task work is for, on a clock moved by hand: each work run records the task current when it
// starts or named while it runs, breaks none; it carries over until changed; the notification is
// told it; the tasks offered hold the current one beside the history's.
#include <gtest/gtest.h>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;

// A minute each: a period started now ends 61 s later.
const std::map<std::string, std::string> kMinutePresets = {
    {"button/btn1_time", "1"}, {"button/btn2_time", "1"}, {"button/btn3_time", "1"}};

// The clock goes one second past the preset's minute, so the run has ended when this returns. That
// holds just for settings built on kMinutePresets; a run that is paused, extended or carried on
// needs its own steps.
void run_whole(SessionRig& rig, Preset preset) {
    rig.session.start(preset, StartedBy::Button);
    rig.clock.advance(61s);
}

struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::function<void(SessionRig&)> play;
    // Each run the history got, in order: its preset and its task.
    std::vector<std::pair<Preset, std::string>> recorded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failure then names the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Tasks : public ::testing::TestWithParam<Case> {};

TEST_P(Tasks, EachWorkRunRecordsItsTask) {
    const Case& c = GetParam();
    SessionRig rig(c.settings);
    c.play(rig);
    std::vector<std::pair<Preset, std::string>> recorded;
    for (const PeriodRun& run : rig.history.runs) recorded.emplace_back(run.preset, run.task);
    EXPECT_EQ(recorded, c.recorded);
    // The end tells the run the history records (a run carried on ends twice: the last end
    // tells the whole run).
    ASSERT_GE(rig.told.ended.size(), rig.history.runs.size());
    for (std::size_t i = 0; i < rig.history.runs.size(); ++i) {
        // Run i goes with end i, save for the last run, which takes the last end. A work run
        // carried on gives one record and two ends: i = 0 and end = 1. This fits a carried-on run
        // just when it is the last of its case, since an earlier one would shift the ends after
        // it.
        const std::size_t end = i + 1 == rig.history.runs.size() ? rig.told.ended.size() - 1 : i;
        EXPECT_EQ(rig.told.ended[end].run.task, rig.history.runs[i].task) << i;
    }
}

auto settings_with(std::initializer_list<std::pair<const std::string, std::string>> more) {
    std::map<std::string, std::string> values = kMinutePresets;
    // insert leaves a key that is already there as it was, so more can add settings but can't
    // change the presets' minutes.
    values.insert(more);
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tasks,
    ::testing::Values(
        Case{"carried_over_to_the_next_work_breaks_have_none",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("資料作成");
                 run_whole(r, Preset::Work);
                 run_whole(r, Preset::ShortBreak);
                 run_whole(r, Preset::Work);
                 run_whole(r, Preset::LongBreak);
             },
             {{Preset::Work, "資料作成"},
              {Preset::ShortBreak, ""},
              {Preset::Work, "資料作成"},
              {Preset::LongBreak, ""}}},
        Case{"none_until_one_is_named",
             kMinutePresets,
             [](SessionRig& r) { run_whole(r, Preset::Work); },
             {{Preset::Work, ""}}},
        Case{"named_while_work_runs_it_is_that_works_too",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.start(Preset::Work, StartedBy::Button);
                 r.clock.advance(20s);
                 r.session.set_task("A");
                 // 20 s and 41 s make the 61 s that run_whole would take. The second run starts
                 // without naming a task again, so it shows the name carrying over.
                 r.clock.advance(41s);
                 run_whole(r, Preset::Work);
             },
             {{Preset::Work, "A"}, {Preset::Work, "A"}}},
        Case{"named_while_paused",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.start(Preset::Work, StartedBy::Button);
                 r.clock.advance(20s);
                 r.session.toggle();
                 r.session.set_task("A");
                 // Longer than the 40 s left, so a clock still counting through the pause would
                 // end the run here. The 41 s after the second toggle are what finish it.
                 r.clock.advance(100s);
                 r.session.toggle();
                 r.clock.advance(41s);
             },
             {{Preset::Work, "A"}}},
        Case{"named_during_a_break_it_waits_for_work",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.start(Preset::ShortBreak, StartedBy::Button);
                 r.clock.advance(20s);
                 // The break under way must still be recorded with an empty task; the name shows
                 // up first in the work run after it.
                 r.session.set_task("A");
                 r.clock.advance(41s);
                 run_whole(r, Preset::Work);
             },
             {{Preset::ShortBreak, ""}, {Preset::Work, "A"}}},
        Case{"changed_and_cleared_between_runs",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 run_whole(r, Preset::Work);
                 r.session.set_task("B");
                 run_whole(r, Preset::Work);
                 r.session.set_task("");
                 run_whole(r, Preset::Work);
             },
             {{Preset::Work, "A"}, {Preset::Work, "B"}, {Preset::Work, ""}}},
        Case{"named_after_an_end_it_is_for_the_next",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 run_whole(r, Preset::Work);
                 r.session.set_task("B");
                 run_whole(r, Preset::Work);
             },
             {{Preset::Work, "A"}, {Preset::Work, "B"}}},
        Case{"an_abandoned_run_records_nothing",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 r.session.start(Preset::Work, StartedBy::Button);
                 r.clock.advance(20s);
                 r.session.set_task("B");
                 // This starts work afresh 20 s into the first run, which never reaches its end.
                 // One record is expected, under the name set last.
                 run_whole(r, Preset::Work);
             },
             {{Preset::Work, "B"}}},
        Case{"work_that_starts_by_itself_takes_it",
             settings_with({{"cycle/auto_start_work", "True"}}),
             [](SessionRig& r) {
                 r.session.set_task("A");
                 run_whole(r, Preset::ShortBreak);
                 // No start is called for the work: the break's end starts it, and these 61 s
                 // cover its minute.
                 r.clock.advance(61s);
             },
             {{Preset::ShortBreak, ""}, {Preset::Work, "A"}}},
        Case{"an_extension_keeps_it",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 r.session.start(Preset::Work, StartedBy::Button);
                 r.clock.advance(20s);
                 r.session.extend(1);
                 // The minute grows to two: 20 s and 101 s make 121 s, one past the 120.
                 r.clock.advance(101s);
             },
             {{Preset::Work, "A"}}},
        // Carried on after its end, it is still the run that ended, with that run's task.
        Case{"carried_on_it_stays_the_run_that_ended",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 run_whole(r, Preset::Work);
                 r.session.set_task("B");
                 // The name B came between the end and this call, so the carried-on run keeps A.
                 r.session.carry_on(1);
                 r.clock.advance(61s);
             },
             {{Preset::Work, "A"}}},
        Case{"named_while_carried_on_it_is_for_the_whole_run",
             kMinutePresets,
             [](SessionRig& r) {
                 r.session.set_task("A");
                 run_whole(r, Preset::Work);
                 r.session.carry_on(1);
                 r.clock.advance(10s);
                 // Here the run is under way again when B is named, so the single record carries B
                 // for the first minute too. 10 s and 51 s make the added minute and a second.
                 r.session.set_task("B");
                 r.clock.advance(51s);
             },
             {{Preset::Work, "B"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// told.tasks gets an entry when the session is set up and one per change, so its length shows what
// was passed on and what was not.
TEST(Task, IsKeptAsNormalisedAndToldOncePerChange) {
    SessionRig rig;
    EXPECT_EQ(rig.told.tasks, std::vector<std::string>{""}) << "told at once";
    EXPECT_TRUE(rig.session.set_task("  資料\t作成\r\n"));
    EXPECT_EQ(rig.session.task(), "資料 作成");
    EXPECT_TRUE(rig.session.set_task("資料 作成"));  // the same: nothing to tell
    // 50 characters are the most a task may have; one more is refused with false, while the
    // unchanged task above still gives true.
    EXPECT_FALSE(rig.session.set_task(std::string(51, 'x')));
    EXPECT_EQ(rig.session.task(), "資料 作成") << "a refused task changes nothing";
    EXPECT_TRUE(rig.session.set_task(std::string(50, 'x')));
    // Normalising leaves nothing of a blank, so this clears the task and is told as an empty one.
    EXPECT_TRUE(rig.session.set_task(" "));
    EXPECT_EQ(rig.session.task(), "");
    EXPECT_EQ(rig.told.tasks,
              (std::vector<std::string>{"", "資料 作成", std::string(50, 'x'), ""}));
}

TEST(Task, TheOfferedOnesHoldTheCurrentBesideTheRecent) {
    SessionRig rig;
    EXPECT_TRUE(rig.session.offered_tasks().empty());
    rig.session.set_task("new");
    EXPECT_EQ(rig.session.offered_tasks(), std::vector<std::string>{"new"});
    rig.session.set_recent_tasks({"b", "c", "new"});
    EXPECT_EQ(rig.session.offered_tasks(), (std::vector<std::string>{"b", "c", "new"}))
        << "the history's order once it holds it";
    EXPECT_EQ(rig.told.offered, rig.session.offered_tasks());
    // Seven recent tasks and the current one would make eight: new goes first and five of the
    // history's follow, so 6 and 7 fall away.
    rig.session.set_recent_tasks({"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(rig.session.offered_tasks(),
              (std::vector<std::string>{"new", "1", "2", "3", "4", "5"}))
        << "the current first when the history lacks it, at most six";
    // With no current task nothing is put in front, and the history fills all six places; 7 is
    // still left out.
    rig.session.set_task("");
    EXPECT_EQ(rig.session.offered_tasks(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(rig.told.offered, rig.session.offered_tasks());
}

}  // namespace
