#include "bus_connection.h"

#include "async_reply.h"
#include "session_bus.h"

void open_session_bus(GCancellable* cancellable,
                      std::function<void(glib::Object<GDBusConnection> bus)> opened) {
    const SessionBusAddress address = find_session_bus();
    if (address.address.empty()) {
        // Told from the main loop all the same, as a connection would be.
        g_idle_add_full(
            G_PRIORITY_DEFAULT, &AsyncReply::idle,
            AsyncReply::to(cancellable, [opened = std::move(opened)](
                                            GObject*, GAsyncResult*) { opened(nullptr); }),
            nullptr);
        return;
    }
    constexpr auto flags =
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    g_dbus_connection_new_for_address(
        address.address.c_str(), flags, nullptr, cancellable, &AsyncReply::deliver,
        AsyncReply::to(cancellable, [opened = std::move(opened)](GObject*, GAsyncResult* result) {
            opened(glib::Object<GDBusConnection>(
                g_dbus_connection_new_for_address_finish(result, nullptr)));
        }));
}
