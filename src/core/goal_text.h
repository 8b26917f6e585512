// What the daily goal's progress says, wherever it is shown (the statistics window, the panel's
// menu, the notification at the end of work), in the language texts translates to; the examples
// are the Japanese.
#pragma once

#include <string>

#include "translatable.h"

struct GoalProgress {
    long done = 0;  // today's finished work, in minutes
    long goal = 0;  // today's goal, in minutes; above 0
    // The end just told brought the day's work to its goal: said once a day.
    bool reached_now = false;

    bool reached() const { return done >= goal; }
};

// 45分, 2時間, 2時間5分; 0分 for none.
std::string minutes_in_words(long minutes, const Translator& texts);

// 1時間15分 / 2時間; 2時間10分 / 2時間（達成）once it is reached.
std::string goal_figure(const GoalProgress& progress, const Translator& texts);

// 今日の目標：1時間15分 / 2時間
std::string goal_progress_line(const GoalProgress& progress, const Translator& texts);

// 今日の目標（2時間）を達成しました。
std::string goal_reached_line(const GoalProgress& progress, const Translator& texts);
