// The statistics window's summary of the daily goal and of the chosen span's work and breaks as
// they went: the goal's row only while there is a goal, a day off said so, the share of work
// runs finished and the runs cut short apart, the breaks as they were really taken.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

// A run of the given minutes cut short on day at hour, as the running timer keeps one.
void record_cut_short(HistoryFixture& fixture, Date day, int hour, long minutes, Preset preset) {
    const LocalZone& zone = fixture.history().zone();
    FinishedRun run;
    run.start = zone.at(zone.instant_of(day.local_midnight() + hour * 3600));
    run.end = zone.at(run.start.utc + minutes * 60 + 20);
    run.minutes = minutes;
    run.preset = preset;
    run.started_by = StartedBy::Button;
    run.cut_short = CutShort::AnotherStart;
    ASSERT_TRUE(fixture.history().record_cut_short(run).ok());
}

class StatisticsSummary : public StatisticsWindowTest {};

TEST_F(StatisticsSummary, TheSpansWorkAndBreaksAsTheyWent) {
    const Date today = fixture.today();
    fixture.record(today, 9, 0, 25, Preset::Work);
    fixture.record(today, 9, 30, 5, Preset::ShortBreak);
    record_cut_short(fixture, today, 10, 12, Preset::Work);
    record_cut_short(fixture, today, 11, 3, Preset::ShortBreak);
    fixture.record(today.plus_days(-10), 10, 0, 25, Preset::Work);
    W* window = open_window();
    EXPECT_EQ(label(window, W::kFinishedName),
              "7日間の作業：完了 50%（1回／2回）・途中で終了 1回（12分）");
    EXPECT_EQ(
        label(window, W::kBreaksTakenName),
        "7日間の休憩：最後まで 1回・途中で終了 1回・スキップ 0回・延期 0回（休憩した時間 8分）");
    // The finished work alone in the figures and the chart.
    EXPECT_EQ(label(window, W::kTodayName), "25分・1回");
    choose_span(window, W::Span::Days30);
    EXPECT_EQ(label(window, W::kFinishedName),
              "30日間の作業：完了 66%（2回／3回）・途中で終了 1回（12分）");
    // Without a goal, no row of it.
    EXPECT_FALSE(named<wxStaticText>(window, W::kGoalName)->IsShown());
    EXPECT_FALSE(named<wxStaticText>(window, W::kGoalStreakName)->IsShown());
}

TEST_F(StatisticsSummary, NothingYetInTheSpan) {
    W* window = open_window();
    EXPECT_EQ(label(window, W::kFinishedName), "7日間の作業：記録はありません");
    EXPECT_EQ(label(window, W::kBreaksTakenName), "7日間の休憩：記録はありません");
}

class StatisticsGoal : public StatisticsWindowTest {
protected:
    // A goal of two hours every day; today's, whatever day it is, as given.
    void set_goal(const char* today_goal) {
        static constexpr const char* kKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
        write_file(dir.file("config.ini"),
                   config_with({{"goal/work_minutes", "120"},
                                {std::string("goal/") + kKeys[fixture.today().iso_weekday() - 1],
                                 today_goal}}));
    }
};

TEST_F(StatisticsGoal, TodaysProgressAndTheStreak) {
    set_goal("");
    const Date today = fixture.today();
    fixture.record(today, 9, 0, 50, Preset::Work);
    fixture.record(today, 10, 0, 25, Preset::Work);
    record_cut_short(fixture, today, 11, 40, Preset::Work);
    fixture.record(today.plus_days(-1), 9, 0, 120, Preset::Work);
    fixture.record(today.plus_days(-2), 9, 0, 130, Preset::Work);
    W* window = open_window();
    ASSERT_TRUE(named<wxStaticText>(window, W::kGoalName)->IsShown());
    EXPECT_EQ(label(window, W::kGoalName), "1時間15分 / 2時間");
    EXPECT_EQ(label(window, W::kGoalStreakName), "2日");
    fixture.record(today, 13, 0, 45, Preset::Work);
    EXPECT_EQ(label(window, W::kGoalName), "2時間 / 2時間（達成）");
    EXPECT_EQ(label(window, W::kGoalStreakName), "3日");
    window_picture(window, "statistics_goal");
}

// A goal saved while the window is open is shown once the window is looked at again.
TEST_F(StatisticsGoal, AGoalSavedSinceIsShownWhenTheWindowComesBack) {
    fixture.record(fixture.today(), 9, 0, 50, Preset::Work);
    W* window = open_window();
    EXPECT_FALSE(named<wxStaticText>(window, W::kGoalName)->IsShown());
    set_goal("");
    wxActivateEvent activated(wxEVT_ACTIVATE, true, window->GetId());
    activated.SetEventObject(window);
    window->ProcessWindowEvent(activated);
    EXPECT_TRUE(named<wxStaticText>(window, W::kGoalName)->IsShown());
    EXPECT_EQ(label(window, W::kGoalName), "50分 / 2時間");
}

TEST_F(StatisticsGoal, ADayOffIsSaidSo) {
    set_goal("0");
    fixture.record(fixture.today(), 9, 0, 50, Preset::Work);
    W* window = open_window();
    EXPECT_EQ(label(window, W::kGoalName), "休みの日");
}

}  // namespace
