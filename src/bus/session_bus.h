// Where the session bus is, found without ever starting one. Left to itself, GLib starts a bus
// of its own (dbus-launch) when the environment names none: it takes seconds, and the daemon it
// leaves behind outlives the program.
#pragma once

#include <string>

struct SessionBusAddress {
    std::string address;  // a D-Bus address; empty when there is no session bus
    std::string problem;  // why there is none
};

// DBUS_SESSION_BUS_ADDRESS when set, else $XDG_RUNTIME_DIR/bus when it is there.
SessionBusAddress find_session_bus();

// Makes this process, the libraries it loads and the programs it starts use that bus, or none at
// all when there is none. Call before anything connects to the bus.
void pin_session_bus(const SessionBusAddress& bus);
