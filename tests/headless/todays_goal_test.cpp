// Today's progress towards the daily goal as the panel and the notification count it, without
// the history: the log's runs in config.ini and the runs ended since, on the day rules (a run
// across midnight, the log's size below a day's runs, one carried on), a day off, and "reached"
// said once a day; and the line the notification at the end of work gains.
#include "todays_goal.h"

#include <gtest/gtest.h>

#include "fixed_zone.h"
#include "notification_text.h"
#include "parsed_ini.h"

namespace {

using Clock = std::chrono::system_clock;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// 2026-12-15 is a Tuesday.
constexpr int kTuesday = 15;

class GoalFromTheLog : public ::testing::Test {
protected:
    // The instant the local clock shows day at hour:minute.
    Clock::time_point at(Date day, int hour, int minute) const {
        return Clock::from_time_t(static_cast<std::time_t>(
            zone.instant_of(day.local_midnight() + hour * 3600 + minute * 60)));
    }
    // A work run as the session ends it: from the local start, for minutes.
    FinishedRun work(Date day, int hour, int minute, long minutes) const {
        FinishedRun run;
        run.start = zone.at(at(day, hour, minute));
        run.end = zone.at(at(day, hour, minute) + std::chrono::minutes(minutes) +
                          std::chrono::seconds(1));
        run.minutes = minutes;
        run.preset = Preset::Work;
        return run;
    }
    // The settings with a goal section and the log's entries.
    static IniFile settings(const std::string& goal, const std::vector<std::string>& log) {
        std::string text =
            "[button]\nbtn1_time = 25\nbtn2_time = 5\nbtn3_time = 15\n[goal]\n" + goal +
            "[timer_log]\nmax = 200\ncurrent = " + std::to_string(log.size() + 1) + "\n";
        for (std::size_t i = 0; i < log.size(); ++i)
            text += "log" + std::to_string(i + 1) + " = " + log[i] + "\n";
        return parsed(text);
    }

    FixedZone fixed{kTokyo};
    LocalZone zone;
    const Date tuesday = ymd(2026, 12, kTuesday);
};

TEST_F(GoalFromTheLog, TheLogsRunsOnTheDayRules) {
    struct Case {
        const char* name;
        std::string goal;
        std::vector<std::string> log;
        std::optional<GoalProgress> expected;
    };
    const Case cases[] = {
        {"two runs today, a break and yesterday's apart",
         "work_minutes = 120\n",
         {"25分,2026/12/14 10:00:00,2026/12/14 10:25:01",
          "25分,2026/12/15 09:00:00,2026/12/15 09:25:01",
          "5分,2026/12/15 09:25:05,2026/12/15 09:30:06",
          "25分,2026/12/15 09:31:00,2026/12/15 09:56:01"},
         GoalProgress{50, 120, false}},
        // 23:50 to 00:15: ten minutes on the day before, fifteen today.
        {"a run across midnight gives today its part",
         "work_minutes = 60\n",
         {"25分,2026/12/14 23:50:00,2026/12/15 00:15:00"},
         GoalProgress{15, 60, false}},
        {"a weekday of its own",
         "work_minutes = 60\ntue = 30\n",
         {"25分,2026/12/15 09:00:00,2026/12/15 09:25:01"},
         GoalProgress{25, 30, false}},
        {"a day off",
         "work_minutes = 60\ntue = 0\n",
         {"25分,2026/12/15 09:00:00,2026/12/15 09:25:01"},
         std::nullopt},
        {"no goal", "work_minutes = 0\n", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const IniFile ini = settings(c.goal, c.log);
        const TodaysGoal goal(ini, zone);
        const auto progress = goal.today(at(tuesday, 18, 0));
        ASSERT_EQ(progress.has_value(), c.expected.has_value()) << c.name;
        if (!progress) continue;
        EXPECT_EQ(progress->done, c.expected->done) << c.name;
        EXPECT_EQ(progress->goal, c.expected->goal) << c.name;
    }
}

// Reached once a day: by the end that brings the work to the goal, not by the next; again the
// next day. A run carried on is one run: the whole replaces its first part.
TEST_F(GoalFromTheLog, ReachedOnceADayByTheEndThatReachesIt) {
    const IniFile ini = settings("work_minutes = 60\n", {});
    TodaysGoal goal(ini, zone);
    // The log is not written here: the runs ended stand in for it, as when its size is small.
    const auto first = goal.after(work(tuesday, 9, 0, 25), at(tuesday, 9, 26));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->done, 25);
    EXPECT_FALSE(first->reached_now);
    // Carried on to 35 minutes: one run.
    const auto carried = goal.after(work(tuesday, 9, 0, 35), at(tuesday, 9, 36));
    EXPECT_EQ(carried->done, 35);
    EXPECT_FALSE(carried->reached_now);
    const auto reached = goal.after(work(tuesday, 10, 0, 25), at(tuesday, 10, 26));
    EXPECT_EQ(reached->done, 60);
    EXPECT_TRUE(reached->reached_now);
    const auto beyond = goal.after(work(tuesday, 11, 0, 25), at(tuesday, 11, 26));
    EXPECT_EQ(beyond->done, 85);
    EXPECT_FALSE(beyond->reached_now) << "said once";
    // A run cut short counts for nothing, and says nothing.
    FinishedRun cut = work(tuesday, 12, 0, 20);
    cut.cut_short = CutShort::AnotherStart;
    EXPECT_EQ(goal.after(cut, at(tuesday, 12, 21))->done, 85);

    const Date wednesday = tuesday.plus_days(1);
    EXPECT_EQ(goal.today(at(wednesday, 8, 0))->done, 0);
    goal.after(work(wednesday, 9, 0, 30), at(wednesday, 9, 31));
    EXPECT_TRUE(goal.after(work(wednesday, 10, 0, 30), at(wednesday, 10, 31))->reached_now);
}

// A timer started again after the goal was reached says nothing more that day.
TEST_F(GoalFromTheLog, AReachedGoalIsNotSaidAgainAfterARestart) {
    const IniFile ini =
        settings("work_minutes = 50\n", {"25分,2026/12/15 09:00:00,2026/12/15 09:25:01",
                                         "25分,2026/12/15 09:31:00,2026/12/15 09:56:01"});
    TodaysGoal goal(ini, zone);
    EXPECT_TRUE(goal.today(at(tuesday, 10, 0))->reached());
    EXPECT_FALSE(goal.after(work(tuesday, 10, 0, 25), at(tuesday, 10, 26))->reached_now);
}

TEST(EndNotification, TheGoalsLineUnderTheBody) {
    NotificationText text;
    text.body = "時間になりました。";
    add_goal_line(text, {75, 120, false});
    EXPECT_EQ(text.body, "時間になりました。\n今日の目標：1時間15分 / 2時間");
    NotificationText reached;
    add_goal_line(reached, {125, 120, true});
    EXPECT_EQ(reached.body, "今日の目標（2時間）を達成しました。");
}

}  // namespace
