// Runs cut short, on a clock moved by hand: another start over a period or the window closing
// keeps it in the history apart, with the minutes it really counted (pauses not among them) and
// how it stopped; the log keeps finished runs only, and what ran less than a minute, or gave
// way to the period that ended going on, is not kept.
#include <gtest/gtest.h>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;

struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    // From a fresh session up to the moment the run is cut short.
    std::function<void(SessionRig&)> before;
    std::function<void(SessionRig&)> cut;
    // Nothing: none kept.
    std::optional<Preset> preset;
    long minutes;
    std::chrono::seconds length;  // from its start to the instant it was cut short
    CutShort how;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CutShortRuns : public ::testing::TestWithParam<Case> {};

TEST_P(CutShortRuns, KeptApartWithTheMinutesReallyCounted) {
    const Case& c = GetParam();
    SessionRig rig(c.settings);
    c.before(rig);
    const std::size_t logged = rig.log.entries.size();
    const std::size_t recorded = rig.history.runs.size();
    c.cut(rig);
    EXPECT_EQ(rig.log.entries.size(), logged) << "the log keeps finished runs only";
    EXPECT_EQ(rig.history.runs.size(), recorded);
    if (!c.preset) {
        EXPECT_TRUE(rig.history.cut_short.empty());
        return;
    }
    ASSERT_EQ(rig.history.cut_short.size(), 1u);
    const auto& [run, how] = rig.history.cut_short[0];
    EXPECT_EQ(run.preset, *c.preset);
    EXPECT_EQ(run.minutes, c.minutes);
    EXPECT_EQ(how, c.how);
    ASSERT_TRUE(run.ends_at);
    EXPECT_EQ(*run.ends_at - run.started_at, c.length);
    EXPECT_FALSE(run.carried_on);
}

void start_work(SessionRig& rig) { rig.session.start(Preset::Work, StartedBy::Button); }

INSTANTIATE_TEST_SUITE_P(
    Session, CutShortRuns,
    ::testing::Values(
        Case{"work with a break started over it",
             {},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(12min + 30s);
             },
             [](SessionRig& rig) { rig.session.start(Preset::ShortBreak, StartedBy::HotKey); },
             Preset::Work,
             12,
             12min + 30s,
             CutShort::AnotherStart},
        Case{"work started anew over itself",
             {},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(3min);
             },
             [](SessionRig& rig) { start_work(rig); },
             Preset::Work,
             3,
             3min,
             CutShort::AnotherStart},
        Case{"a pause is not counted, but lies within the run",
             {},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(10min);
                 rig.session.toggle();
                 rig.clock.advance(20min);
                 rig.session.toggle();
                 rig.clock.advance(5min);
             },
             [](SessionRig& rig) { rig.session.end_with_window(); },
             Preset::Work,
             15,
             35min,
             CutShort::WindowClosed},
        Case{"a break work was started over",
             {},
             [](SessionRig& rig) {
                 rig.session.start(Preset::LongBreak, StartedBy::Button);
                 rig.clock.advance(4min);
             },
             [](SessionRig& rig) { start_work(rig); },
             Preset::LongBreak,
             4,
             4min,
             CutShort::AnotherStart},
        Case{"less than a minute is not kept",
             {},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(59s);
             },
             [](SessionRig& rig) { start_work(rig); },
             std::nullopt,
             0,
             0s,
             CutShort::None},
        Case{"a break that gave way to the work that ended going on is no break",
             {{"cycle/auto_start_breaks", "True"}},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(25min + 1s);
                 rig.clock.advance(3min);
             },
             [](SessionRig& rig) { ASSERT_TRUE(rig.session.carry_on(5)); },
             std::nullopt,
             0,
             0s,
             CutShort::None},
        Case{"a finished run is not cut short",
             {},
             [](SessionRig& rig) {
                 start_work(rig);
                 rig.clock.advance(25min + 1s);
             },
             [](SessionRig& rig) { rig.session.start(Preset::ShortBreak, StartedBy::Button); },
             std::nullopt,
             0,
             0s,
             CutShort::None}));

// A history that refuses the run is told as for a finished one.
TEST(CutShortRuns, OneTheHistoryRefusesIsTold) {
    SessionRig rig;
    start_work(rig);
    rig.clock.advance(5min);
    rig.history.result = RunRecorder::Result::Failed;
    start_work(rig);
    EXPECT_EQ(rig.told.not_stored, std::vector<RunStore>{RunStore::History});
}

}  // namespace
