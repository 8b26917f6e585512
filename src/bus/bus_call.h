// Calls to an object of a service on a bus, made in the background for an asker that may be gone
// by the time the answer comes: its cancellable, cancelled as it goes, keeps the answer from it.
#pragma once

#include <gio/gio.h>

#include <functional>

// An object as its caller names it; each call copies the texts.
struct BusObject {
    const char* name;  // the service's bus name, well-known or unique
    const char* path;
    const char* interface;
};

struct MethodCall {
    BusObject object;
    const char* method;
    GVariant* parameters = nullptr;            // floating, taken by the call; nullptr for none
    const GVariantType* reply_type = nullptr;  // what the answer must be; nullptr: anything
};

struct CallOptions {
    // Whether the bus may start the service for the call (D-Bus activation). Off, a service that
    // does not run fails the call at once.
    bool start_service = false;
    // How long an answer may take; -1: GIO's own limit (25 s).
    int timeout_ms = -1;
};

// reply: the answer, of the type asked for; nullptr when the call failed, with error saying why.
using Answered = std::function<void(GVariant* reply, const GError* error)>;

// answered runs from the main loop when the answer comes, unless the cancellable was cancelled
// first. Without answered, nothing waits for the answer.
void call_method(GDBusConnection* bus, const MethodCall& call, GCancellable* cancellable,
                 Answered answered, CallOptions options = {});

// A property's value (org.freedesktop.DBus.Properties.Get) taken out of its variant; read gets
// nullptr when there is none to read. Runs as call_method's answer does.
void read_property(GDBusConnection* bus, const BusObject& object, const char* property,
                   GCancellable* cancellable, std::function<void(GVariant* value)> read,
                   CallOptions options = {});
