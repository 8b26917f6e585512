#include "daily_history_backup.h"

#include <chrono>

namespace {

// Between two steps of a few milliseconds each: a copy of ten years of runs is a handful of steps.
constexpr int kPauseMs = 10;

}  // namespace

DailyHistoryBackup::DailyHistoryBackup(RunHistory& history) : history_(history) {
    pause_.fired = [this] { step(); };
}

void DailyHistoryBackup::when_due() {
    if (history_.store() == nullptr || pause_.IsRunning()) return;
    pause_.StartOnce(kPauseMs);
}

void DailyHistoryBackup::step() {
    HistoryStore* store = history_.store();
    if (store == nullptr) return;
    const auto step = store->back_up(history_.zone().today(std::chrono::system_clock::now()));
    if (step.ok() && *step == BackupStep::Copying) pause_.StartOnce(kPauseMs);
}
