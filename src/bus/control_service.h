// Serves the control interface (control_interface.h) for the timer of this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TimerControl;

// What the timer shows, as the interface offers it (see control_interface.h).
struct ControlStatus {
    std::string state = "idle";
    std::string time = "00:00";
    std::int64_t ends_at = 0;     // microseconds since 1970 (UTC); 0 unless a countdown runs
    std::uint32_t remaining = 0;  // seconds
    // The period Next() starts: work, short-break or long-break.
    std::string next_period = "work";
    // Why a paused countdown is paused: user, lock or idle; "" unless paused.
    std::string pause_reason;
    // The task of the current and next work periods; "" for none.
    std::string task;
    // While a pause for a while holds, the instant it ends, in microseconds since 1970 (UTC); 0
    // otherwise.
    std::int64_t paused_until = 0;
    bool break_screen = false;  // on the monitors now
};

class ControlService {
public:
    // Connects to the session bus in the background; without one, nothing is served and nothing
    // fails. control must outlive the service.
    ControlService(TimerControl& control, std::string folder);
    ~ControlService();
    ControlService(const ControlService&) = delete;
    ControlService& operator=(const ControlService&) = delete;

    // What the timer shows now. Listeners are told when the state, the instant of the end, the
    // next period, the task or the end of a pause for a while changes, and only then: nothing
    // goes out as the time runs.
    void publish(const ControlStatus& status);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
