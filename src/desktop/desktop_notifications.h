// The desktop's notifications (org.freedesktop.Notifications on the session bus): the end of a
// period as a notification with buttons, one at a time. Without a notification server, or with
// one that refuses, nothing happens and nothing is said: the timer's own sound or message still
// tells the end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "notification_text.h"

class DesktopNotifications {
public:
    // on_action runs from the main loop with the key of the button pressed on the notification
    // shown last (see notification_text.h). Nothing connects until the first notification.
    explicit DesktopNotifications(std::function<void(const std::string& action)> on_action);
    // Closes the notification shown, whose buttons would otherwise outlive the timer.
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Shows text in place of the notification shown before. suppress_sound: the timer plays a
    // sound of its own, so the server need not.
    void show(const NotificationText& text, bool suppress_sound);
    // Closes the notification shown, if any.
    void close();
    // Whether a notification is on the screen or on its way there: not once the user or the
    // server closed it.
    bool showing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The icon a notification names: the absolute path of img/timer.png when the folder has it (the
// desktop draws it from there), else the icon the package installs into the icon theme.
std::string notification_icon();
