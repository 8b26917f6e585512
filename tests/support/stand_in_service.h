// What the stand-in services of the tests share: a connection of their own to a private bus,
// objects registered from an interface description, a well-known name, and signals. Calls are
// answered on the thread's main loop, so the client under test may live in the same process.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "private_bus.h"

class StandInService {
public:
    // Answers a call: return a value (or nothing) or an error through the invocation.
    using MethodHandler = std::function<void(const std::string& method, GVariant* parameters,
                                             GDBusMethodInvocation* invocation)>;
    // A property's value, a new floating reference; nullptr for none.
    using PropertyReader = std::function<GVariant*(const std::string& property)>;

    explicit StandInService(const PrivateBus& bus);
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    // Serves the interface named in introspection (a whole <node>) at path.
    void serve(const std::string& path, const char* introspection, const std::string& interface,
               MethodHandler methods, PropertyReader properties = nullptr);
    // Takes the name; false if it could not.
    bool own(const std::string& name);
    // Sends a signal to everyone listening.
    void emit(const std::string& path, const std::string& interface, const std::string& member,
              GVariant* parameters);

    GDBusConnection* connection() const { return connection_.get(); }

private:
    struct Object {
        StandInService* owner;
        MethodHandler methods;
        PropertyReader properties;
        glib::NodeInfo node;
        guint id = 0;
    };
    static void method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer data);
    static GVariant* get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar* property, GError** error, gpointer data);

    glib::Object<GDBusConnection> connection_;
    std::vector<std::unique_ptr<Object>> objects_;
};
