#include "tick_schedule.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = TickSchedule::Clock;

TEST(TickSchedule, LateTicksDoNotAccumulate) {
    TickSchedule s;
    const Clock::time_point t0{};
    s.start(t0);
    EXPECT_EQ(s.due(), t0 + 1s);
    // Each tick fires 2 ms late; the next is still due on the whole second.
    for (int k = 1; k <= 1500; ++k) {
        const auto fired = t0 + k * 1s + 2ms;
        EXPECT_EQ(s.next_delay(fired), 998ms);
    }
    EXPECT_EQ(s.due(), t0 + 1501s);
}

TEST(TickSchedule, EarlyTickWaitsForItsSlot) {
    TickSchedule s;
    const Clock::time_point t0{};
    s.start(t0);
    EXPECT_EQ(s.next_delay(t0 + 999ms), 1001ms);
}

TEST(TickSchedule, TickLateByMoreThanAnIntervalRestartsTheSchedule) {
    TickSchedule s;
    const Clock::time_point t0{};
    s.start(t0);
    // The thread was busy for 3.5 s (a sound playing): nothing is made up.
    EXPECT_EQ(s.next_delay(t0 + 4500ms), 1000ms);
    EXPECT_EQ(s.due(), t0 + 5500ms);
}

TEST(TickSchedule, ResumeCountsAFullIntervalFromNow) {
    TickSchedule s;
    const Clock::time_point t0{};
    s.start(t0);
    s.next_delay(t0 + 1s);
    s.start(t0 + 1700ms);  // paused at 1.3 s, resumed at 1.7 s
    EXPECT_EQ(s.due(), t0 + 2700ms);
}

}  // namespace
