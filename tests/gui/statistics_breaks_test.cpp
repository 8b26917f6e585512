// The statistics window's line of how the span's breaks were taken: whole, cut short, skipped,
// the postpones and the minutes they ran, for the chosen span, and the emergency exits apart once
// there is one.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

class StatisticsBreaks : public StatisticsWindowTest {
protected:
    // Stores one finished run that starts at hour, local time, on day and lasts minutes; its end
    // is worked out from the start.
    void record(Date day, int hour, long minutes, Preset preset, BreakEnding ending,
                int postponed = 0) {
        const LocalZone& zone = fixture.history().zone();
        FinishedRun run;
        // The local time in seconds (hour 9 is midnight plus 32400) becomes an instant, and the
        // zone turns that back into a local time.
        run.start = zone.at(zone.instant_of(day.local_midnight() + hour * 3600));
        run.end = zone.at(run.start.utc + minutes * 60);
        run.minutes = minutes;
        run.preset = preset;
        run.ending = ending;
        run.postponed = postponed;
        // A failed ASSERT here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(fixture.history().record(run).ok());
    }
};

TEST_F(StatisticsBreaks, TakenSkippedAndPostponedForTheChosenSpan) {
    const Date today = fixture.today();
    // The work run adds its two postpones but not its 35 minutes. The break ended as Skipped after
    // a minute counts as cut short, not as skipped, so the breaks ran 5 + 1 = 6 minutes.
    record(today, 9, 35, Preset::Work, BreakEnding::Whole, 2);
    record(today, 10, 5, Preset::ShortBreak, BreakEnding::Whole);
    record(today, 11, 1, Preset::ShortBreak, BreakEnding::Skipped);
    // Ten days back is outside the 7 days and inside the 30. There it adds 2 minutes, one break
    // cut short and the emergency exit, which is thus counted in both places.
    record(today.plus_days(-10), 10, 2, Preset::LongBreak, BreakEnding::EmergencyExit);
    W* window = open_window();
    auto* line = named<wxStaticText>(window, W::kBreaksTakenName);
    EXPECT_TRUE(line->IsShown());
    EXPECT_EQ(
        line->GetLabel().utf8_string(),
        "7日間の休憩：最後まで 1回・途中で終了 1回・スキップ 0回・延期 2回（休憩した時間 6分）");
    choose_span(window, W::Span::Days30);
    EXPECT_EQ(line->GetLabel().utf8_string(),
              "30日間の休憩：最後まで 1回・途中で終了 2回・スキップ 0回・延期 2回（休憩した時間 "
              "8分）・緊急の終了 1回");
}

TEST_F(StatisticsBreaks, EveryBreakTakenIsSaidSo) {
    fill_days();
    W* window = open_window();
    const std::string line =
        named<wxStaticText>(window, W::kBreaksTakenName)->GetLabel().utf8_string();
    // Only the zeros are looked for, so the test does not depend on how many breaks fill_days
    // records.
    EXPECT_NE(line.find("途中で終了 0回・スキップ 0回・延期 0回"), std::string::npos) << line;
    EXPECT_EQ(line.find("緊急"), std::string::npos) << line;
}

}  // namespace
