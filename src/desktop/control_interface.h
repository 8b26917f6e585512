// The program's one control interface on the session bus, shared by the running timer (which
// serves it) and the command line (which calls it). Each folder's timer has a name of its own, so
// timers in different folders stay apart.
//
//   gdbus introspect --session --dest <name> --object-path /org/wbtimer/timer
//   gdbus call --session --dest <name> --object-path /org/wbtimer/timer
//       --method org.wbtimer.timer.Control.Start 1
#pragma once

#include <string>

namespace control {

inline constexpr const char* kObjectPath = "/org/wbtimer/timer";
inline constexpr const char* kInterface = "org.wbtimer.timer.Control";

// Start(u preset), Toggle(), Show(), Status() -> (s state, s time); the properties State, Time
// and Folder, whose changes are announced with PropertiesChanged as they happen.
inline constexpr const char* kIntrospection = R"(<node>
  <interface name="org.wbtimer.timer.Control">
    <method name="Start">
      <arg name="preset" type="u" direction="in"/>
    </method>
    <method name="Toggle"/>
    <method name="Show"/>
    <method name="Status">
      <arg name="state" type="s" direction="out"/>
      <arg name="time" type="s" direction="out"/>
    </method>
    <property name="State" type="s" access="read"/>
    <property name="Time" type="s" access="read"/>
    <property name="Folder" type="s" access="read"/>
  </interface>
</node>)";

// The well-known name of the timer that runs in folder (an absolute path).
std::string bus_name_for(const std::string& folder);

// The current working directory, as the timer and the command line both name it.
std::string current_folder();

}  // namespace control
