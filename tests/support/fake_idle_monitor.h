// A stand-in for GNOME's idle monitor on a private session bus, written from the published
// interface (org.gnome.Mutter.IdleMonitor at /org/gnome/Mutter/IdleMonitor/Core: GetIdletime,
// AddIdleWatch, AddUserActiveWatch, RemoveWatch, and WatchFired sent to the watch's owner). Its
// time stands still until the test moves it: idle watches fire once the time since the last
// input reaches theirs (at once when it has already), again after each input until removed;
// active watches fire at the next input and are gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "private_bus.h"
#include "stand_in_service.h"

class FakeIdleMonitor {
public:
    using Duration = std::chrono::milliseconds;
    explicit FakeIdleMonitor(const PrivateBus& session_bus);

    bool ok() const { return ok_; }

    // No input for that much longer.
    void pass(Duration time);
    // Input, as a key press.
    void input();

    // The calls in order, "AddIdleWatch 60000", "AddUserActiveWatch", "RemoveWatch 3",
    // "GetIdletime".
    std::vector<std::string> calls;
    // How many watches are in place now.
    std::size_t watches() const { return watches_.size(); }
    // Their intervals (zero for an active watch).
    std::vector<Duration> intervals() const;
    // The time since the last input, as it tells it.
    Duration idle() const { return idle_; }
    // How many times a watch has fired so far.
    unsigned fired() const { return fired_; }

private:
    struct Watch {
        std::uint32_t id;
        std::string owner;
        Duration interval;   // zero: an active watch
        bool fired = false;  // an idle watch fires once between inputs
    };
    void fire_due();
    void fire(const Watch& watch);

    StandInService service_;
    std::vector<Watch> watches_;
    std::uint32_t last_id_ = 0;
    Duration idle_{0};
    unsigned fired_ = 0;
    bool ok_ = false;
};
