// The program's one control interface on the session bus, shared by the running timer (which
// serves it) and the command line (which calls it). Each folder's timer has a name of its own, so
// timers in different folders stay apart.
//
//   gdbus introspect --session --dest <name> --object-path /org/wbtimer/timer
//   gdbus call --session --dest <name> --object-path /org/wbtimer/timer
//       --method org.wbtimer.timer.Control.Start 1
#pragma once

#include <optional>
#include <string>

#include "break_answer.h"

namespace control {

inline constexpr const char* kObjectPath = "/org/wbtimer/timer";
inline constexpr const char* kInterface = "org.wbtimer.timer.Control";
// What Extend answers when nothing runs, is paused or has just ended.
inline constexpr const char* kNothingToExtendError = "org.wbtimer.timer.NothingToExtend";
// What Postpone and Skip answer where they are not allowed: the error's name for the reason, and
// the reason an error's name gives (nothing for another error).
const char* break_refusal_error(BreakAnswer answer);
std::optional<BreakAnswer> break_refusal_of(const std::string& error);

// Start(u preset), Next(), Toggle(), Show(), ShowStatistics(), Status() -> (s state, s time),
// Activate(a{sv} platform_data), Extend(u minutes), SetTask(s task), Quit(), and the properties.
// Quit() ends the timer, as its panel menu's last entry does, once it has answered. Activate
// is Show with what a launcher hands the program that it starts, as org.freedesktop.Application's
// Activate takes it:
// "activation-token" (s), the Wayland compositor's leave to take the focus (XDG_ACTIVATION_TOKEN),
// and "desktop-startup-id" (s), X11's startup notification (DESKTOP_STARTUP_ID). A second start
// passes its own on, so that the desktop lets the running timer come to the front.
// Extend(u minutes) gives more minutes (1 to 60, 0 for the settings' extend_minutes) to the period
// that runs, is paused or has just ended; the error org.wbtimer.timer.NothingToExtend when there is
// none. SetTask(s task) sets the task of the current and next work periods, as the user names it
// (task_text.h); "" clears it, and one longer than 50 characters is refused (InvalidArgs).
// PauseFor(u minutes) pauses for a while (1 to 1440 minutes): whatever runs pauses and nothing
// starts by itself until then, when it all goes on by itself; PauseUntil(s time) the same until
// the local clock next shows the time ("09:00"; InvalidArgs for anything else).
// Postpone() and Skip() are the break screen's: the work that ended goes on for the settings'
// postpone_minutes, or the break ends now; where the break screen's mode or the state does not
// allow it, the error says why: org.wbtimer.timer.BreakScreenOff, .NoBreak (none runs or is
// offered after work), .NotAtThisLevel (strict: neither; firm: no skip by the window alone) or
// .NoPostponesLeft.
// The properties:
// - State: idle, running, paused or finished; announced with PropertiesChanged.
// - PauseReason: why a paused countdown is paused: user (the toggle), lock (the screen lock) or
//   idle (no input for the minutes the settings give); "" unless paused. Announced with State.
// - NextPeriod: the period Next() starts: work, short-break or long-break; announced when it
//   changes.
// - EndsAt: while a countdown runs, the instant it completes, in microseconds since 1970 (UTC);
//   0 otherwise. Announced when it changes: at a start, a pause, a resume and the end. Like a
//   media player's position, the time left is not announced as it runs: a view follows it with a
//   timer of its own, as ceil((EndsAt - now) / 1 s) seconds.
// - Remaining: the seconds left (while paused, what the window shows); readable at any time,
//   sent along with every announcement.
// - Time: the time left as the window's label shows it ("24:59"), from the start of a countdown
//   on (the label shows it from the first tick); readable at any time, never announced.
// - Folder: the folder the timer runs in.
// - Task: the task of the current and next work periods; "" for none. Announced when it
//   changes.
// - PausedUntil: while a pause for a while holds, the instant it ends, in microseconds since 1970
//   (UTC); 0 otherwise. Announced when it changes.
// - BreakScreen: whether the break screen is on the monitors now. Announced when it changes.
inline constexpr const char* kIntrospection = R"(<node>
  <interface name="org.wbtimer.timer.Control">
    <method name="Start">
      <arg name="preset" type="u" direction="in"/>
    </method>
    <method name="Next"/>
    <method name="Toggle"/>
    <method name="Extend">
      <arg name="minutes" type="u" direction="in"/>
    </method>
    <method name="Show"/>
    <method name="Activate">
      <arg name="platform_data" type="a{sv}" direction="in"/>
    </method>
    <method name="ShowStatistics"/>
    <method name="Status">
      <arg name="state" type="s" direction="out"/>
      <arg name="time" type="s" direction="out"/>
    </method>
    <method name="SetTask">
      <arg name="task" type="s" direction="in"/>
    </method>
    <method name="Quit"/>
    <method name="PauseFor">
      <arg name="minutes" type="u" direction="in"/>
    </method>
    <method name="PauseUntil">
      <arg name="time" type="s" direction="in"/>
    </method>
    <method name="Postpone"/>
    <method name="Skip"/>
    <property name="State" type="s" access="read"/>
    <property name="PauseReason" type="s" access="read"/>
    <property name="EndsAt" type="x" access="read"/>
    <property name="NextPeriod" type="s" access="read"/>
    <property name="Remaining" type="u" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>
    </property>
    <property name="Time" type="s" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>
    </property>
    <property name="Folder" type="s" access="read">
      <annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="const"/>
    </property>
    <property name="Task" type="s" access="read"/>
    <property name="PausedUntil" type="x" access="read"/>
    <property name="BreakScreen" type="b" access="read"/>
  </interface>
</node>)";

// The well-known name of the timer that runs in folder (an absolute path).
std::string bus_name_for(const std::string& folder);

// The current working directory, as the timer and the command line both name it.
std::string current_folder();

}  // namespace control
