// A connection of one's own to the session bus, opened in the background, for the desktop's
// sources that follow a service: never the process's shared connection, which would end the
// program when its bus goes away, and which a test could not point at a bus of its own.
#pragma once

#include <gio/gio.h>

#include <functional>

#include "glib_ptr.h"

// Calls opened from the main loop with the connection, or with none when there is no session
// bus or it would not take the connection; never when the cancellable was cancelled first.
void open_session_bus(GCancellable* cancellable,
                      std::function<void(glib::Object<GDBusConnection> bus)> opened);
