// The session and the task work is for: kept here, taken by each work period as it starts (or
// while it runs, when the user names it then), and offered for choosing with the recent ones the
// history holds.
#include <algorithm>

#include "task_text.h"
#include "timer_session.h"

bool TimerSession::set_task(std::string_view typed) {
    std::string task = normalize_task(typed);
    if (!task_fits(task)) return false;
    // A task named while work runs (or is paused) is what that work is for too.
    const CountdownState state = countdown_.state();
    if (started_ && started_->run.preset == Preset::Work &&
        (state == CountdownState::Running || state == CountdownState::Paused))
        started_->run.task = task;
    if (task == task_) return true;
    task_ = std::move(task);
    tasks_changed();
    return true;
}

void TimerSession::set_recent_tasks(std::vector<std::string> recent) {
    if (recent == recent_tasks_) return;
    recent_tasks_ = std::move(recent);
    tasks_changed();
}

std::vector<std::string> TimerSession::offered_tasks() const {
    std::vector<std::string> offered;
    const auto offer = [&offered](const std::string& task) {
        if (offered.size() < kOfferedTasks && !task.empty() &&
            std::find(offered.begin(), offered.end(), task) == offered.end())
            offered.push_back(task);
    };
    // One the history has not recorded yet stays within reach.
    if (std::find(recent_tasks_.begin(), recent_tasks_.end(), task_) == recent_tasks_.end())
        offer(task_);
    for (const std::string& task : recent_tasks_) offer(task);
    return offered;
}

void TimerSession::tasks_changed() {
    const std::vector<std::string> offered = offered_tasks();
    tell([&](SessionObserver& o) { o.task_changed(task_, offered); });
}
