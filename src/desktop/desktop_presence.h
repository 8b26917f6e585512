// The timer on the desktop outside its window: the control interface on the session bus and the
// item in the desktop's panel. Both follow what the main window reports, and both send what they
// are asked to do to the timer's controls.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "control_service.h"
#include "panel_indicator.h"
#include "timer_listener.h"

class TimerControl;

class DesktopPresence : public TimerListener {
public:
    // control must outlive this object. quit ends the program (the panel menu's last entry).
    DesktopPresence(TimerControl& control, const std::string& folder, std::function<void()> quit);

    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    // The countdown went with the window: both show an idle timer.
    void main_window_closed() override;

private:
    ControlService bus_;
    PanelIndicator panel_;
};
