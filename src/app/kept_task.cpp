#include "kept_task.h"

#include "timer_session.h"
#include "timer_settings.h"

KeptTask::KeptTask(IniFile& settings, TimerSession& session, RunHistory& history)
    : settings_(settings), session_(session), history_(history) {
    session_.add_observer(this);
    history_.add_observer(this);
    // It may be open already.
    history_changed();
}

KeptTask::~KeptTask() {
    history_.remove_observer(this);
    session_.remove_observer(this);
}

void KeptTask::task_changed(const std::string& task, const std::vector<std::string>&) {
    if (stored_text(settings_, setting::kTask) == task) return;
    // A file that cannot be written keeps the task only while the timer runs; what stands in the
    // way was told when config.ini was read, or is told with the next log entry.
    if (!settings_.has_section(setting::kTask.section))
        settings_.add_section(setting::kTask.section);
    if (settings_.set(setting::kTask.section, setting::kTask.key, task))
        settings_.write(settings_.path());
}

void KeptTask::history_changed() {
    HistoryStore* store = history_.store();
    if (store == nullptr) return;
    if (auto recent = store->recent_tasks(static_cast<int>(TimerSession::kOfferedTasks)))
        session_.set_recent_tasks(std::move(*recent));
}
