// The first of several sources of the time since the last input that tells it, asked in turn:
// the next is made only once the one before has said that it cannot. Requests made while they
// are asked go to the one that can, once it has said so.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "glib_ptr.h"
#include "session_ports.h"

class FirstIdleWatch : public IdleWatch {
public:
    // Makes one source; nullptr for one that cannot be had here at all.
    using Candidate = std::function<std::unique_ptr<IdleWatch>()>;

    explicit FirstIdleWatch(std::vector<Candidate> candidates);
    ~FirstIdleWatch() override;
    FirstIdleWatch(const FirstIdleWatch&) = delete;
    FirstIdleWatch& operator=(const FirstIdleWatch&) = delete;

    void watch(std::function<void()> changed) override;
    std::optional<bool> detectable() const override;
    void when_idle(Duration after, std::function<void(Duration idle)> away) override;
    void when_active(std::function<void()> back) override;
    void cancel() override;

    // Which candidate tells, counted from 0: none while they are asked, or when none can.
    std::optional<std::size_t> chosen() const;

private:
    void advance();
    void candidate_changed();
    void step_later();

    std::vector<Candidate> candidates_;
    std::size_t next_ = 0;
    std::unique_ptr<IdleWatch> current_;
    std::function<void()> changed_;
    std::optional<bool> detectable_;
    bool watching_ = false;
    // What was asked before a source could take it.
    std::optional<std::pair<Duration, std::function<void(Duration)>>> idle_request_;
    std::function<void()> active_request_;
    // The next candidate is made from the main loop, never inside the last one's own call.
    glib::Source step_;
};
