// The timer on the desktop outside its window: the control interface on the session bus, the
// item in the desktop's panel and the notification at the end of a period. They follow the
// session, and send what they are asked to do to the timer's controls.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "break_media.h"
#include "control_service.h"
#include "desktop_notifications.h"
#include "goal_count.h"
#include "panel_indicator.h"
#include "session_observer.h"

class TimerControl;
class TimerSession;

class DesktopViews : private SessionObserver {
public:
    // session, its settings, control and texts must outlive this object; it follows session
    // from now on, and the notifications follow it at once. texts translates what the panel and
    // the notifications say.
    DesktopViews(TimerSession& session, const IniFile& settings, TimerControl& control,
                 std::string folder, const Translator& texts = source_texts());
    ~DesktopViews() override;
    DesktopViews(const DesktopViews&) = delete;
    DesktopViews& operator=(const DesktopViews&) = delete;

    // The control interface and the panel item come: once the timer's window is on its way to
    // the screen, since the first bus connection would compete with its first drawing. Commands
    // from outside wait for the bus name meanwhile.
    void appear();
    // Today's progress towards the daily goal, said in the panel's menu and under the end of
    // work's notification from now on; goal must outlive this object.
    void follow_goal(GoalCount& goal);
    // What the media players did at a break: said under the end's notification while it shows,
    // else in one of its own; nothing when the settings want no notifications.
    void media_changed(BreakMedia::Change change, const std::vector<std::string>& players);

private:
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    // A start by the user takes the last end's notification away; one the cycle made leaves it,
    // since it tells what just started.
    void period_started(const PeriodRun& run) override;
    // The period that ended goes on: its notification's buttons would start what it replaced.
    void period_carried_on(const PeriodRun& run, long added) override;
    // The notification, when the settings want one; it replaces the one before.
    void period_ended(const PeriodEnd& end) override;
    void next_period_changed(Preset next) override;
    void task_changed(const std::string& task, const std::vector<std::string>& offered) override;
    void paused_until_changed(std::optional<std::chrono::system_clock::time_point> until) override;
    // Said in a notification, when the settings want them at the ends of periods.
    void pause_for_a_while_over(const std::optional<PeriodRun>& resumed) override;
    // The bus says whether the screen shows; the panel offers its postpone and skip meanwhile.
    void break_screen_changed(const BreakScreenView& view) override;

    // The panel's line of the goal, as it stands (desktop_views_goal.cpp).
    void show_goal();
    void on_notification_action(const std::string& action);
    void close_notification();

    TimerSession& session_;
    const IniFile& settings_;
    TimerControl& control_;
    const std::string folder_;
    const Translator& texts_;
    ControlStatus status_;  // what the bus shows
    DesktopNotifications notifications_;
    // The end's notification as it was shown last, until it is closed; and what it says of the
    // media players since.
    std::optional<NotificationText> end_text_;
    std::map<BreakMedia::Change, std::string> media_lines_;
    // Once they have appeared.
    std::unique_ptr<ControlService> bus_;
    std::unique_ptr<PanelIndicator> panel_;
    GoalCount* goal_ = nullptr;
};
