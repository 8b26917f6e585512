// The statistics window's line of how the span's breaks ended: taken, skipped (the emergency
// exits among them) and the postpones, for the chosen span; none while every break was taken.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

class StatisticsBreaks : public StatisticsWindowTest {
protected:
    void record(Date day, int hour, long minutes, Preset preset, BreakEnding ending,
                int postponed = 0) {
        const LocalZone& zone = fixture.history().zone();
        FinishedRun run;
        run.start = zone.at(zone.instant_of(day.local_midnight() + hour * 3600));
        run.end = zone.at(run.start.utc + minutes * 60);
        run.minutes = minutes;
        run.preset = preset;
        run.ending = ending;
        run.postponed = postponed;
        ASSERT_TRUE(fixture.history().record(run).ok());
    }
};

TEST_F(StatisticsBreaks, TakenSkippedAndPostponedForTheChosenSpan) {
    const Date today = fixture.today();
    record(today, 9, 35, Preset::Work, BreakEnding::Whole, 2);
    record(today, 10, 5, Preset::ShortBreak, BreakEnding::Whole);
    record(today, 11, 1, Preset::ShortBreak, BreakEnding::Skipped);
    record(today.plus_days(-10), 10, 2, Preset::LongBreak, BreakEnding::EmergencyExit);
    W* window = open_window();
    auto* line = named<wxStaticText>(window, W::kBreaksName);
    EXPECT_TRUE(line->IsShown());
    EXPECT_EQ(line->GetLabel().utf8_string(),
              "休憩：取った 1回・スキップ 1回（うち緊急の終了 0回）・延長 2回");
    choose_span(window, W::Span::Days30);
    EXPECT_EQ(line->GetLabel().utf8_string(),
              "休憩：取った 1回・スキップ 2回（うち緊急の終了 1回）・延長 2回");
}

TEST_F(StatisticsBreaks, NoLineWhileEveryBreakWasTaken) {
    fill_days();
    W* window = open_window();
    EXPECT_FALSE(named<wxStaticText>(window, W::kBreaksName)->IsShown());
}

}  // namespace
