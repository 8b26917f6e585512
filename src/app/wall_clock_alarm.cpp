/*
 * Puts a kernel timer's descriptor on GLib's default main loop: the constructor creates both,
 * set() arms or disarms the timer without touching the source, and the source's callback runs the
 * stored function once a read finds an expiry.
 */
#include "wall_clock_alarm.h"

#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

WallClockAlarm::WallClockAlarm(std::function<void()> fired) : fired_(std::move(fired)) {
    timer_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // Without a descriptor the alarm stays inert: no source is made, and set() returns at once.
    if (timer_ < 0) return;
    watch_.reset(g_unix_fd_source_new(timer_, G_IO_IN));
    g_source_set_callback(watch_.get(),
                          G_SOURCE_FUNC(+[](gint fd, GIOCondition, gpointer data) -> gboolean {
                              std::uint64_t expirations = 0;
                              // Nothing to read: set anew meanwhile, or a spurious wake-up.
                              if (::read(fd, &expirations, sizeof expirations) > 0)
                                  static_cast<WallClockAlarm*>(data)->fired_();
                              // The source stays attached after going off, so a later set() needs
                              // only to arm the timer again.
                              return G_SOURCE_CONTINUE;
                          }),
                          this, nullptr);
    g_source_attach(watch_.get(), nullptr);
}

WallClockAlarm::~WallClockAlarm() {
    // The source goes before the descriptor is closed, so that the main loop never polls a closed
    // number or one already reused.
    watch_.reset();
    if (timer_ >= 0) ::close(timer_);
}

void WallClockAlarm::set(std::optional<Instant> at) {
    if (timer_ < 0) return;
    // Left all zero, this disarms the timer, which is how set(nullopt) cancels.
    itimerspec when{};
    if (at) {
        const auto since_epoch =
            std::chrono::duration_cast<std::chrono::nanoseconds>(at->time_since_epoch()).count();
        // An instant at or before the epoch would be read as none: the earliest there is instead.
        const long long nanoseconds = since_epoch > 0 ? since_epoch : 1;
        // The kernel wants nanoseconds below one second: 1500000000 becomes 1 s and 500000000 ns.
        when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    }
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
}
