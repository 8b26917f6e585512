// The desktop's views and the daily goal: today's progress as a line of the panel's menu.
#include "desktop_views.h"

void DesktopViews::follow_goal(GoalCount& goal) {
    goal_ = &goal;
    show_goal();
}

void DesktopViews::show_goal() {
    if (!panel_ || goal_ == nullptr) return;
    const auto progress = goal_->today();
    panel_->set_goal_line(progress ? goal_progress_line(*progress, texts_) : std::string());
}
