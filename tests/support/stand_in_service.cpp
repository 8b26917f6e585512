/*
 * Puts objects on a private bus and passes calls and property reads to functions the test
 * supplies. GDBus gets a raw pointer to each Object as user data, and the static callbacks turn it
 * back into the handlers. Without a connection, serve and emit do nothing and own returns false.
 */
#include "stand_in_service.h"

StandInService::StandInService(const PrivateBus& bus) : connection_(bus.connect()) {}

// Objects are unregistered before they are freed, because their registrations point at them. An id
// of 0 marks a registration that failed.
StandInService::~StandInService() {
    if (!connection_) return;
    for (const auto& object : objects_) {
        if (object->id != 0) g_dbus_connection_unregister_object(connection_.get(), object->id);
    }
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
}

void StandInService::serve(const std::string& path, const char* introspection,
                           const std::string& interface, MethodHandler methods,
                           PropertyReader properties) {
    if (!connection_) return;
    auto object = std::make_unique<Object>();
    object->owner = this;
    object->methods = std::move(methods);
    object->properties = std::move(properties);
    object->node.reset(g_dbus_node_info_new_for_xml(introspection, nullptr));
    if (!object->node) return;
    static const GDBusInterfaceVTable vtable = {
        &StandInService::method_call, &StandInService::get_property, nullptr, {}};
    object->id = g_dbus_connection_register_object(
        connection_.get(), path.c_str(),
        g_dbus_node_info_lookup_interface(object->node.get(), interface.c_str()), &vtable,
        object.get(), nullptr, nullptr);
    // The vector holds pointers, so the address given to GDBus stays valid when the vector grows.
    objects_.push_back(std::move(object));
}

// Flag 4 asks the bus not to queue the request, so a name held by another connection gives false
// at once. A failed call or one without a reply in 5 s leaves answer at 0, which is false too.
bool StandInService::own(const std::string& name) {
    if (!connection_) return false;
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", name.c_str(), 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    guint32 answer = 0;
    if (reply) g_variant_get(reply.get(), "(u)", &answer);
    return answer == 1;  // the primary owner now
}

void StandInService::emit(const std::string& path, const std::string& interface,
                          const std::string& member, GVariant* parameters) {
    if (!connection_) return;
    g_dbus_connection_emit_signal(connection_.get(), nullptr, path.c_str(), interface.c_str(),
                                  member.c_str(), parameters, nullptr);
    // Waits until the signal has been written out, so it is not left in the send buffer when emit
    // returns.
    g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
}

void StandInService::method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar* method, GVariant* parameters,
                                 GDBusMethodInvocation* invocation, gpointer data) {
    auto* object = static_cast<Object*>(data);
    if (object->methods) {
        object->methods(method, parameters, invocation);
    } else {
        // A call needs an answer even without a handler, or the caller would wait for its timeout.
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no methods here");
    }
}

GVariant* StandInService::get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar* property, GError** error, gpointer data) {
    auto* object = static_cast<Object*>(data);
    GVariant* value = object->properties ? object->properties(property) : nullptr;
    // GDBus expects an error to be set whenever a property getter returns null.
    if (value == nullptr) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    }
    return value;
}
