// Serves the control interface (control_interface.h) for the timer of this folder.
#pragma once

#include <memory>
#include <string>

class TimerControl;

class ControlService {
public:
    // Connects to the session bus in the background; without one, nothing is served and nothing
    // fails. control must outlive the service.
    ControlService(TimerControl& control, std::string folder);
    ~ControlService();
    ControlService(const ControlService&) = delete;
    ControlService& operator=(const ControlService&) = delete;

    // What the timer shows now; bus listeners are told of every change, and only of changes.
    void publish(const std::string& state, const std::string& time);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
