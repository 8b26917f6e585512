// The tasks in the history: a run's task corrected, the recent tasks, the work per task.
#include <algorithm>

#include "history_connection.h"
#include "history_rows.h"
#include "history_store.h"
#include "task_text.h"

HistoryStatus HistoryStore::set_task(std::int64_t id, const std::string& task) {
    if (!task_fits(task) || normalize_task(task) != task)
        return HistoryError{HistoryError::Kind::InvalidRun, impl_->file.path, "not a task"};
    return impl_->guarded([&]() -> HistoryStatus {
        SqliteDb& db = *impl_->db;
        SqliteStatement update(db, "UPDATE runs SET task = ?1 WHERE id = ?2");
        bind_task(update, 1, task);
        update.bind(2, id).run();
        if (impl_->api.changes(db.handle()) == 0)
            return HistoryError{HistoryError::Kind::NoSuchRun, impl_->file.path, "no such run"};
        return {};
    });
}

Result<std::vector<TaskTotals>> HistoryStore::tasks_between(Date first, Date last) {
    return impl_->guarded([&]() -> Result<std::vector<TaskTotals>> {
        if (last < first) return std::vector<TaskTotals>{};
        return totals_by_task(impl_->runs_touching(first, last), first, last, impl_->zone);
    });
}

Result<std::vector<TaskTotals>> HistoryStore::all_tasks() {
    return impl_->guarded(
        [&]() -> Result<std::vector<TaskTotals>> { return every_task(impl_->every_run()); });
}

Result<std::vector<std::string>> HistoryStore::recent_tasks(int count) {
    return impl_->guarded([&]() -> Result<std::vector<std::string>> {
        // Each task's latest start, through the index of tasks, which holds both.
        SqliteStatement s(*impl_->db,
                          "SELECT task FROM runs WHERE task IS NOT NULL GROUP BY task"
                          " ORDER BY max(start_utc) DESC, task LIMIT ?1");
        s.bind(1, std::max(count, 0));
        std::vector<std::string> tasks;
        while (s.step()) {
            const std::string task = normalize_task(s.text(0));
            // What a hand edit made unfit, or empty, is no task to offer.
            if (!task.empty() && task_fits(task) &&
                std::find(tasks.begin(), tasks.end(), task) == tasks.end())
                tasks.push_back(task);
        }
        return tasks;
    });
}
