// The timer on the desktop outside its window: the control interface on the session bus, the
// item in the desktop's panel and the notification at the end of a period. They follow the
// session, and send what they are asked to do to the timer's controls.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "control_service.h"
#include "desktop_notifications.h"
#include "panel_indicator.h"
#include "session_observer.h"

class TimerControl;
class TimerSession;

class DesktopPresence : private SessionObserver {
public:
    // session, control and texts must outlive this object; it follows session from now on.
    // quit ends the program (the panel menu's last entry). texts translates what the panel and
    // the notifications say.
    DesktopPresence(TimerSession& session, TimerControl& control, const std::string& folder,
                    std::function<void()> quit, const Translator& texts = source_texts());
    ~DesktopPresence() override;
    DesktopPresence(const DesktopPresence&) = delete;
    DesktopPresence& operator=(const DesktopPresence&) = delete;

private:
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    // A start by the user takes the last end's notification away; one the cycle made leaves it,
    // since it tells what just started.
    void period_started(Preset preset, bool automatic) override;
    // The notification, when the settings want one; it replaces the one before.
    void period_ended(const PeriodEnd& end) override;
    void next_period_changed(Preset next) override;
    void task_changed(const std::string& task, const std::vector<std::string>& offered) override;

    void on_notification_action(const std::string& action);

    TimerSession& session_;
    TimerControl& control_;
    const Translator& texts_;
    ControlStatus status_;  // what the bus shows
    ControlService bus_;
    PanelIndicator panel_;
    DesktopNotifications notifications_;
};
