/*
 * Tries idle sources in order until one says it can tell, then forwards requests to it. watch
 * schedules the first step on the main loop; advance makes a candidate and candidate_changed
 * judges its answer, either settling on it or scheduling another step. Until that is settled, the
 * latest idle request and the latest active request are kept here, and the chosen source receives
 * them before the owner is told.
 */
#include "first_idle_watch.h"

FirstIdleWatch::FirstIdleWatch(std::vector<Candidate> candidates)
    : candidates_(std::move(candidates)) {}

FirstIdleWatch::~FirstIdleWatch() {
    // The scheduled step holds a bare pointer to this object, so it goes first.
    step_.reset();
    current_.reset();
}

void FirstIdleWatch::watch(std::function<void()> changed) {
    if (watching_) return;
    watching_ = true;
    changed_ = std::move(changed);
    step_later();
}

std::optional<bool> FirstIdleWatch::detectable() const { return detectable_; }

std::optional<std::size_t> FirstIdleWatch::chosen() const {
    // advance has already moved next_ past the candidate in use: when the second one tells, next_
    // is 2 and the answer is 1.
    if (detectable_ != true) return std::nullopt;
    return next_ - 1;
}

void FirstIdleWatch::step_later() {
    step_.reset(g_idle_source_new());
    g_source_set_callback(
        step_.get(),
        [](gpointer data) -> gboolean {
            auto* self = static_cast<FirstIdleWatch*>(data);
            self->advance();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    g_source_attach(step_.get(), nullptr);
}

void FirstIdleWatch::advance() {
    current_.reset();
    while (next_ < candidates_.size()) {
        current_ = candidates_[next_++]();
        if (!current_) continue;
        current_->watch([this] { candidate_changed(); });
        // The callback may already have settled the matter inside watch; the check on detectable_
        // then makes this second call do nothing.
        candidate_changed();  // one that knew at once
        return;
    }
    // No candidate is left. The kept requests can never be met, so they are dropped, and later
    // ones are ignored.
    detectable_ = false;
    idle_request_.reset();
    active_request_ = nullptr;
    if (changed_) changed_();
}

void FirstIdleWatch::candidate_changed() {
    if (detectable_.has_value() || !current_) return;
    const std::optional<bool> tells = current_->detectable();
    if (!tells.has_value()) return;
    if (!*tells) {
        // This may be running inside a callback of current_, which advance destroys, so the step
        // waits for the main loop.
        step_later();
        return;
    }
    detectable_ = true;
    if (idle_request_) {
        // Taken out of the member before the source is called, so nothing kept here can be handed
        // over twice.
        auto [after, away] = std::move(*idle_request_);
        idle_request_.reset();
        current_->when_idle(after, std::move(away));
    }
    if (active_request_) current_->when_active(std::exchange(active_request_, nullptr));
    if (changed_) changed_();
}

void FirstIdleWatch::when_idle(Duration after, std::function<void(Duration idle)> away) {
    if (detectable_ == true) {
        current_->when_idle(after, std::move(away));
    } else if (!detectable_.has_value()) {
        idle_request_.emplace(after, std::move(away));
    }
}

void FirstIdleWatch::when_active(std::function<void()> back) {
    if (detectable_ == true) {
        current_->when_active(std::move(back));
    } else if (!detectable_.has_value()) {
        active_request_ = std::move(back);
    }
}

void FirstIdleWatch::cancel() {
    idle_request_.reset();
    active_request_ = nullptr;
    if (detectable_ == true) current_->cancel();
}
