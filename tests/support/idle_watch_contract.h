// What every IdleWatch does, as session_ports.h says it, run against each implementation in the
// test program where it can run (port_contract.h): a program instantiates IdleWatchContract with
// the drivers of its sources and IdleWatchWithoutASource with places where nothing tells.
//
// A source that tells:
// - detectable() is nothing until the desktop has answered; watch() tells changed once that is
//   known (and known by then), and a second watch() does nothing;
// - when_idle calls away once, when no input has come for the threshold, with the idle time then:
//   never less than the threshold, never more than has passed since the last input;
// - it counts from the last input, not from the call: a threshold already passed fires at once,
//   telling the whole time (the Wayland protocols cannot: theirs count from the request, and tell
//   just the threshold);
// - when_active calls back once, at the next input, and not before;
// - cancel drops both; a new request of either kind replaces the one before (what each source
//   says of itself, and what the session counts on when it asks anew).
// A place where nothing tells: detectable() is false once told, told once, and nothing asked is
// ever called.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "port_contract.h"
#include "session_ports.h"

// Plays the desktop for one implementation; the cases reach it through nothing else.
class IdleWatchDriver {
public:
    using Duration = IdleWatch::Duration;
    virtual ~IdleWatchDriver() = default;

    // The implementation.
    virtual IdleWatch& watch() = 0;
    // A threshold on the source's own scale: a minute on a clock moved by hand, a second in real
    // time.
    virtual Duration threshold() const = 0;
    // False where the source counts from the call.
    virtual bool counts_from_last_input() const { return true; }
    // Lets the desktop answer the watch, where a test must say so.
    virtual void answer() {}
    // A key or the pointer, now.
    virtual void input() = 0;
    // No input for that long, and what is due by then has been told.
    virtual void pass(Duration time) = 0;
    // No input until done() holds, for at most limit; whether it came to hold.
    virtual bool pass_until(const std::function<bool()>& done, Duration limit) = 0;
    // What is due now has been told.
    virtual void settle() = 0;
    // The time since the last input, never less than the desktop counts.
    virtual Duration idle() const = 0;
};

// A desktop of real input on the real clock, a second for a threshold. The time since the last
// input is counted from before the input was sent, so that it is never less than the desktop's.
class RealInputDriver : public IdleWatchDriver {
public:
    Duration threshold() const override { return std::chrono::seconds(1); }
    void input() final;
    void pass(Duration time) override;
    bool pass_until(const std::function<bool()>& done, Duration limit) override;
    void settle() override;
    Duration idle() const override;

protected:
    // A key or the pointer, through the desktop.
    virtual void send_input() = 0;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_input_;
};

using IdleWatchDriverMaker = DriverMaker<IdleWatchDriver>;

// What a request was told, and the time since the last input the driver saw then.
struct IdleRequestTold {
    int calls = 0;
    IdleWatch::Duration idle{0};
    IdleWatch::Duration idle_then{0};
};

class IdleWatchContract : public ::testing::TestWithParam<IdleWatchDriverMaker> {
protected:
    using Duration = IdleWatch::Duration;

    std::unique_ptr<IdleWatchDriver> driver = GetParam().make();
    const Duration threshold = driver->threshold();

    IdleWatch& watch() { return driver->watch(); }
    // Watched, and the desktop has answered that it tells.
    void start();
    void when_idle(Duration after, IdleRequestTold& told);
    void when_active(int& backs);
    // The user has been away for the threshold: no input came since the last away.
    void away_for_the_threshold();
};

// A place where nothing tells the time since the last input: a driver whose answer() lets the
// desktop say that nothing tells.
class IdleWatchWithoutASource : public ::testing::TestWithParam<IdleWatchDriverMaker> {
protected:
    std::unique_ptr<IdleWatchDriver> driver = GetParam().make();
};
