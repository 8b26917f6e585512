// The daily goal: [goal] as the timer reads it (a weekday of its own, a day off, the goal of
// every day), a day's goal by its weekday, the streak of days that met it (over days off, and a
// today not over yet), "reached" once, and the history's streak on the day rules (midnight, a day
// of daylight saving with the zone given).
#include "daily_goal.h"

#include <gtest/gtest.h>

#include <map>

#include "config_repair.h"
#include "fixed_zone.h"
#include "goal_settings.h"
#include "goal_text.h"
#include "history_store.h"
#include "parsed_ini.h"
#include "settings_form.h"
#include "test_dir.h"

namespace {

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// 2026-12-14 is a Monday.
constexpr int kMonday = 14;

GoalSettings goal_of(const std::string& section) { return goal_settings(parsed(section)); }

TEST(GoalSettings, EveryDayAWeekdayOfItsOwnADayOff) {
    struct Case {
        const char* name;
        const char* file;
        std::array<long, 7> by_weekday;  // Monday first
    };
    const Case cases[] = {
        {"none: a file without the section", "[timer]\nsound = 1\n", {0, 0, 0, 0, 0, 0, 0}},
        {"every day", "[goal]\nwork_minutes = 120\n", {120, 120, 120, 120, 120, 120, 120}},
        {"weekdays of their own, empty as every day",
         "[goal]\nwork_minutes = 120\nmon =\nfri = 60\nsat = 0\nsun = 0\n",
         {120, 120, 120, 120, 60, 0, 0}},
        {"a weekday's goal without one for every day",
         "[goal]\nwork_minutes = 0\nwed = 90\n",
         {0, 0, 90, 0, 0, 0, 0}},
        {"full-width digits as typed",
         "[goal]\nwork_minutes = １２０\n",
         {120, 120, 120, 120, 120, 120, 120}},
        {"out of range or no number: as the row's default",
         "[goal]\nwork_minutes = 2000\ntue = 1441\nthu = x\nsat = 30\n",
         {0, 0, 0, 0, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        const GoalSettings goal = goal_of(c.file);
        for (int day = 0; day < 7; ++day) {
            EXPECT_EQ(goal_on(goal, ymd(2026, 12, kMonday + day)), c.by_weekday[day])
                << c.name << ", weekday " << day + 1;
        }
    }
}

// The settings window checks them as it checks every number: an empty weekday is the goal of
// every day, and a message names the weekday it is about; repair leaves an empty weekday alone.
TEST(GoalSettings, CheckedAndRepairedAsTheTableSays) {
    IniFile ini = parsed("[goal]\nwork_minutes = 120\nmon =\ntue = 1441\nwed = x\n");
    repair_settings(ini);
    EXPECT_EQ(ini.get("goal", "mon"), "");
    EXPECT_EQ(ini.get("goal", "tue"), "1441") << "for the settings window to show and ask about";
    EXPECT_EQ(ini.get("goal", "wed"), "") << "a weekday that is no number is the every day's";
    const SettingsForm form = read_form(ini);
    EXPECT_EQ(validate_form(form, source_texts()),
              "火曜日の目標は0～1440の数字を入力するか、空にしてください\n");
    IniFile fresh;
    repair_settings(fresh);
    EXPECT_EQ(fresh.get("goal", "work_minutes"), "0");
    EXPECT_EQ(goal_settings(fresh).any(), false);
}

// work: minutes by day back from today (today first).
Streak streak_over(const GoalSettings& goal, Date today, std::vector<long> work) {
    return goal_streak(
        goal, today,
        [&](Date day) {
            const long back = today.days() - day.days();
            return back < static_cast<long>(work.size()) ? work[static_cast<std::size_t>(back)] : 0;
        },
        400);
}

TEST(GoalStreak, DaysThatMetTheGoalPassingOverDaysOff) {
    // 60 minutes every weekday, the weekend off; today is Wednesday 2026-12-16.
    const GoalSettings weekdays = goal_of("[goal]\nwork_minutes = 60\nsat = 0\nsun = 0\n");
    const Date wednesday = ymd(2026, 12, 16);
    struct Case {
        const char* name;
        GoalSettings goal;
        std::vector<long> work;  // today first, then the days before
        int days;
        bool includes_today;
    };
    const Case cases[] = {
        {"met today and the two days before", weekdays, {60, 75, 60, 0}, 3, true},
        {"today not yet met: the streak ends yesterday", weekdays, {30, 75, 60, 0}, 2, false},
        // Wednesday, Tuesday, Monday met; the weekend off; Friday met; Thursday not.
        {"over a weekend off", weekdays, {60, 60, 60, 0, 0, 90, 0}, 4, true},
        {"work on a day off neither counts nor breaks", weekdays, {60, 60, 60, 200, 0, 0}, 3, true},
        {"a day below its goal breaks it", weekdays, {60, 59, 60, 60}, 1, true},
        {"no goal at all", goal_of("[goal]\nwork_minutes = 0\n"), {600, 600}, 0, false},
    };
    for (const Case& c : cases) {
        const Streak streak = streak_over(c.goal, wednesday, c.work);
        EXPECT_EQ(streak.days, c.days) << c.name;
        EXPECT_EQ(streak.includes_today, c.includes_today) << c.name;
    }
}

// Reached once a day: by the end that brings the work to the goal, not by the ends after it,
// nor on a day off.
TEST(GoalStreak, ReachedByTheEndThatBringsTheWorkToTheGoal) {
    const GoalSettings goal = goal_of("[goal]\nwork_minutes = 120\nsun = 0\n");
    const Date monday = ymd(2026, 12, kMonday);
    EXPECT_FALSE(goal_reached_by(goal, monday, 75, 100));
    EXPECT_TRUE(goal_reached_by(goal, monday, 100, 125));
    EXPECT_TRUE(goal_reached_by(goal, monday, 95, 120));
    EXPECT_FALSE(goal_reached_by(goal, monday, 125, 150)) << "said already";
    EXPECT_FALSE(goal_reached_by(goal, ymd(2026, 12, 20), 0, 500)) << "Sunday is a day off";
}

TEST(GoalText, ProgressAndReached) {
    EXPECT_EQ(goal_progress_line({75, 120, false}, source_texts()),
              "今日の目標：1時間15分 / 2時間");
    EXPECT_EQ(goal_figure({130, 120, true}, source_texts()), "2時間10分 / 2時間（達成）");
    EXPECT_EQ(goal_reached_line({130, 120, true}, source_texts()),
              "今日の目標（2時間）を達成しました。");
}

FinishedRun work_between(const LocalZone& zone, std::int64_t start_local, std::int64_t end_local,
                         long minutes) {
    FinishedRun run;
    run.start = zone.at(zone.instant_of(start_local));
    run.end = zone.at(zone.instant_of(end_local, run.start.utc));
    run.minutes = minutes;
    run.preset = Preset::Work;
    run.started_by = StartedBy::Button;
    return run;
}

std::int64_t local(Date day, int h, int mi) { return day.local_midnight() + h * 3600 + mi * 60; }

// The history's streak on the day rules: a run across midnight gives each day what was spent on
// it, a run cut short counts for no goal, and the day the clocks change is one day.
TEST(GoalStreak, TheHistorysDaysOnTheCalendarsRules) {
    const TestDir dir;
    const FixedZone fixed(kNewYork);
    const LocalZone zone;
    auto store = HistoryStore::open(".", "stamp");
    ASSERT_TRUE(store.ok());
    const GoalSettings goal = goal_of("[goal]\nwork_minutes = 60\n");
    // 2026-03-08 has 23 hours: 01:30 to 03:30 is an hour, the whole goal.
    const Date change = ymd(2026, 3, 8);
    ASSERT_TRUE(
        store->record(work_between(zone, local(change, 1, 30), local(change, 3, 30), 60)).ok());
    // The 9th: 40 minutes before midnight and 20 after it; 40 more in the evening of the 9th.
    const Date ninth = ymd(2026, 3, 9);
    ASSERT_TRUE(
        store->record(work_between(zone, local(ninth, 23, 20), local(ninth, 24, 20), 60)).ok());
    ASSERT_TRUE(
        store->record(work_between(zone, local(ninth, 8, 0), local(ninth, 8, 20), 20)).ok());
    // The 10th: 20 minutes after midnight from the run before, 40 more here; and 30 cut short.
    const Date tenth = ymd(2026, 3, 10);
    ASSERT_TRUE(
        store->record(work_between(zone, local(tenth, 9, 0), local(tenth, 9, 40), 40)).ok());
    FinishedRun cut = work_between(zone, local(tenth, 10, 0), local(tenth, 10, 30), 30);
    cut.cut_short = CutShort::AnotherStart;
    ASSERT_TRUE(store->record_cut_short(cut).ok());

    const auto streak = store->goal_streak(tenth, goal);
    ASSERT_TRUE(streak.ok());
    EXPECT_EQ(streak->days, 3);
    EXPECT_TRUE(streak->includes_today);
    // The 11th has nothing yet: the streak stands until it is over.
    EXPECT_EQ(store->goal_streak(ymd(2026, 3, 11), goal)->days, 3);
    EXPECT_EQ(store->goal_streak(ymd(2026, 3, 12), goal)->days, 0);
}

}  // namespace
