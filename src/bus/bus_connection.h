// The one way onto a message bus: a connection of one's own, opened in the background, which
// only closes when its bus goes. Not the process's shared connection, which ends the program when
// its bus goes away and which a test could not point at a bus of its own: that one only for a
// library that takes it by itself, and then kept from ending the program.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

#include "glib_ptr.h"

enum class MessageBus {
    Session,  // where find_session_bus() finds it: never started for the asking
    System,   // DBUS_SYSTEM_BUS_ADDRESS, else the standard socket
};

struct OpenedBus {
    glib::Object<GDBusConnection> connection;  // none when there is no such bus or it refused
    std::string problem;                       // why there is none
};

// Calls opened from the main loop with the connection, or with none and why; never when the
// cancellable was cancelled first.
void open_bus(MessageBus bus, GCancellable* cancellable, std::function<void(OpenedBus)> opened);

// The same with the process's shared connection to the session bus, for a library that takes that
// one by itself (the panel's indicator library does): made not to end the program when its bus
// goes, for as long as this connection is held. Only where a library needs it: any other holder
// ends the program with the bus again once this one is let go of.
void open_shared_session_bus(GCancellable* cancellable, std::function<void(OpenedBus)> opened);

// Calls closed from the main loop when the connection closes from now on (its bus gone), unless
// the watch went first.
class ClosedWatch {
public:
    ClosedWatch(GDBusConnection* bus, std::function<void()> closed);
    ~ClosedWatch();
    ClosedWatch(const ClosedWatch&) = delete;
    ClosedWatch& operator=(const ClosedWatch&) = delete;

private:
    static void on_closed(GDBusConnection*, gboolean, GError*, gpointer data);

    glib::Object<GDBusConnection> bus_;
    std::function<void()> closed_;
};
