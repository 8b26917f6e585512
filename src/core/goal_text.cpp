/*
 * Builds the goal's wording in layers: minutes become words, done and goal in words make the
 * figure, and the figure fills the progress line; the reached line names the goal alone.
 */
#include "goal_text.h"

std::string minutes_in_words(long minutes, const Translator& texts) {
    const std::string hours = std::to_string(minutes / 60);
    if (minutes < 60) return fill(texts.text(N_("%s分")), {std::to_string(minutes)});
    // Whole hours drop the minutes: 120 ends here as 2 hours, while 125 goes on to 125 / 60 = 2
    // and 125 % 60 = 5.
    if (minutes % 60 == 0) return fill(texts.text(N_("%s時間")), {hours});
    return fill(texts.text(N_("%s時間%s分")), {hours, std::to_string(minutes % 60)});
}

std::string goal_figure(const GoalProgress& progress, const Translator& texts) {
    const std::string done = minutes_in_words(progress.done, texts);
    const std::string goal = minutes_in_words(progress.goal, texts);
    return progress.reached() ? fill(texts.text(N_("%s / %s（達成）")), {done, goal})
                              : done + " / " + goal;
}

std::string goal_progress_line(const GoalProgress& progress, const Translator& texts) {
    return fill(texts.text(N_("今日の目標：%s")), {goal_figure(progress, texts)});
}

std::string goal_reached_line(const GoalProgress& progress, const Translator& texts) {
    return fill(texts.text(N_("今日の目標（%s）を達成しました。")),
                {minutes_in_words(progress.goal, texts)});
}
