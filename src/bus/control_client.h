// The command line's side of the control interface: asks the timer of a folder to act.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "break_answer.h"
#include "command_line.h"
#include "glib_ptr.h"
#include "session_bus.h"

// What the desktop gave this process to take the focus with, handed on with a show (see
// control_interface.h); empty where it gave nothing.
struct Activation {
    std::string token;       // XDG_ACTIVATION_TOKEN
    std::string startup_id;  // DESKTOP_STARTUP_ID

    // This process's.
    static Activation of_environment();
};

class ControlClient {
public:
    // Connects to the session bus at once; connected() says whether that worked.
    ControlClient(const std::string& folder, const SessionBusAddress& bus);
    ~ControlClient();
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    bool connected() const;
    const std::string& error() const { return error_; }

    // Whether a timer serves this folder now.
    bool timer_present() const;
    // Waits until a timer serves this folder (it may be starting up), for at most timeout and
    // while keep_waiting() holds.
    bool wait_for_timer(std::chrono::milliseconds timeout,
                        const std::function<bool()>& keep_waiting);

    // Sends Start, Next, Toggle, Extend, Activate (to show the window), ShowStatistics, SetTask,
    // PauseFor, PauseUntil or Status. The status ("running 24:59", then a second line "next work",
    // and while a pause for a while holds a third, "until 2026-12-15T10:30:00+09:00") for Status,
    // an empty text for the others; nothing on failure, with error() saying why.
    std::optional<std::string> send(const ParsedCommand& command,
                                    const Activation& activation = {});
    // Whether the last send's failure was the timer's own answer that there was nothing to do
    // (Extend with nothing to extend), rather than a timer out of reach.
    bool refused() const { return refused_; }
    // With refused(), for Postpone and Skip: why not.
    std::optional<BreakAnswer> break_refusal() const { return break_refusal_; }

private:
    // One call, answered within the timeout; nothing when it failed, with error_ saying why.
    glib::Variant call(const char* method, GVariant* parameters);
    // Status's answer with the properties that follow it, as send() gives it.
    std::string status_text(GVariant* reply) const;

    // A property of the timer's; nothing when it cannot be read.
    glib::Variant property(const char* name) const;
    // The timer's NextPeriod property; nothing when it cannot be read.
    std::optional<std::string> next_period() const;
    // The timer's PausedUntil; nothing from a timer too old to have it.
    std::optional<std::int64_t> paused_until() const;

    std::string bus_name_;
    std::string error_;
    bool unknown_method_ = false;  // the last call's error was that the timer has no such method
    bool refused_ = false;
    std::optional<BreakAnswer> break_refusal_;
    glib::Object<GDBusConnection> connection_;
};
