/*
 * Creates the lock source on the first watch() and answers from it; before that it reports
 * unlocked and undecided.
 */
#include "screen_lock_watch.h"

void ScreenLockWatch::watch(std::function<void()> changed) {
    if (!lock_) lock_ = std::make_unique<ScreenLock>(std::move(changed));
}

bool ScreenLockWatch::locked() const { return lock_ && lock_->locked(); }

std::optional<bool> ScreenLockWatch::detectable() const {
    if (!lock_ || lock_->source() == LockSource::Probing) return std::nullopt;
    return lock_->source() != LockSource::None;
}
