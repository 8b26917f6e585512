#include "toolkit_clock.h"

#include <algorithm>
#include <chrono>

ToolkitClock::ToolkitClock()
    : wake_([this] {
          // The call may ask for the next wake-up: it works on a copy.
          const std::function<void()> wake = wake_call_;
          if (wake) wake();
      }) {
    ticks_.fired = [this] { on_tick(); };
}

ToolkitClock::~ToolkitClock() {
    ticks_.Stop();
    wake_.set(std::nullopt);
}

void ToolkitClock::start_ticks(std::function<void()> tick) {
    tick_ = std::move(tick);
    schedule_.start(TickSchedule::Clock::now());
    ticks_.StartOnce(static_cast<int>(TickSchedule::kInterval.count()));
}

void ToolkitClock::stop_ticks() { ticks_.Stop(); }

void ToolkitClock::on_tick() {
    // Armed before the tick is handled, so that a tick which stops or restarts the countdown has
    // the last word. GLib wakes up to a millisecond after a timeout is due, since it rounds its
    // poll timeout up to whole milliseconds; arming for the whole milliseconds before the due
    // time centres the ticks on it instead of always landing late.
    const auto delay = std::chrono::floor<std::chrono::milliseconds>(
        schedule_.next_delay(TickSchedule::Clock::now()));
    ticks_.StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(delay.count(), 1)));
    // The tick may replace tick_ (an automatic start): it runs on a copy.
    const std::function<void()> tick = tick_;
    if (tick) tick();
}

void ToolkitClock::wake_at(std::optional<WallClock::time_point> at, std::function<void()> wake) {
    wake_call_ = std::move(wake);
    wake_.set(at);
}
