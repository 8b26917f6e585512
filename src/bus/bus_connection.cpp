/*
 * Opens bus connections in the background and reports each outcome through one callback, as a
 * connection or as a problem text. The address is settled first: without one, an idle callback
 * delivers the problem, so that callers are not called back from inside their own call. With one,
 * GIO connects and AsyncReply passes the result on unless the asker has gone. ClosedWatch then
 * covers the rest of a connection's life by listening for its closing.
 */
#include "bus_connection.h"

#include "async_reply.h"
#include "session_bus.h"

namespace {

// The bus's address, or none and why. Nothing is opened here.
SessionBusAddress address_of(MessageBus bus) {
    // The session bus has its own lookup, which brings its own problem text; the system bus is
    // resolved by GIO below.
    if (bus == MessageBus::Session) return find_session_bus();
    glib::Error error;
    // DBUS_SYSTEM_BUS_ADDRESS or the standard socket, whether or not anything listens there.
    const glib::String address(
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, glib::out(error)));
    if (!address) return {"", std::string("no system bus: ") + error->message};
    return {address.get(), ""};
}

// Told from the main loop all the same, as a connection would be.
void tell_no_bus(GCancellable* cancellable, std::function<void(OpenedBus)> opened,
                 std::string problem) {
    // Default priority instead of the lower idle one, so that a busy main loop does not hold this
    // answer back behind its other work.
    g_idle_add_full(G_PRIORITY_DEFAULT, &AsyncReply::idle,
                    AsyncReply::to(cancellable,
                                   [opened = std::move(opened), problem = std::move(problem)](
                                       GObject*, GAsyncResult*) {
                                       opened({nullptr, problem});
                                   }),
                    nullptr);
}

}  // namespace

void open_bus(MessageBus bus, GCancellable* cancellable, std::function<void(OpenedBus)> opened) {
    SessionBusAddress address = address_of(bus);
    // An empty address is the sign of no bus; problem then says why.
    if (address.address.empty()) {
        tell_no_bus(cancellable, std::move(opened), std::move(address.problem));
        return;
    }
    // The first flag makes this side the client in the authentication; the second makes GIO say
    // Hello to the bus, which has to come before any other message and earns the connection its
    // unique name.
    constexpr auto flags =
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    g_dbus_connection_new_for_address(
        address.address.c_str(), flags, nullptr, cancellable, &AsyncReply::deliver,
        AsyncReply::to(cancellable, [opened = std::move(opened)](GObject*, GAsyncResult* result) {
            glib::Error error;
            glib::Object<GDBusConnection> connection(
                g_dbus_connection_new_for_address_finish(result, glib::out(error)));
            // On failure the connection is null and the error set; on success the problem is
            // empty.
            opened({std::move(connection), error ? error->message : ""});
        }));
}

void open_shared_session_bus(GCancellable* cancellable, std::function<void(OpenedBus)> opened) {
    // GLib would start a bus of its own where the environment names none.
    if (SessionBusAddress address = find_session_bus(); address.address.empty()) {
        tell_no_bus(cancellable, std::move(opened), std::move(address.problem));
        return;
    }
    g_bus_get(
        G_BUS_TYPE_SESSION, cancellable, &AsyncReply::deliver,
        AsyncReply::to(cancellable, [opened = std::move(opened)](GObject*, GAsyncResult* result) {
            glib::Error error;
            glib::Object<GDBusConnection> connection(g_bus_get_finish(result, glib::out(error)));
            // A connection from g_bus_get comes with exit-on-close switched on. The setting
            // belongs to the shared object, so clearing it before opened runs also covers a
            // library that fetches the same connection.
            if (connection) g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
            opened({std::move(connection), error ? error->message : ""});
        }));
}

// Holding a reference keeps the connection alive until the destructor has taken its handler off.
ClosedWatch::ClosedWatch(GDBusConnection* bus, std::function<void()> closed)
    : bus_(glib::ref(bus)), closed_(std::move(closed)) {
    g_signal_connect(bus_.get(), "closed", G_CALLBACK(&ClosedWatch::on_closed), this);
}

ClosedWatch::~ClosedWatch() {
    // The handler carries a bare pointer to this watch; left connected, it would run on a
    // destroyed object whenever another holder keeps the connection alive.
    if (bus_) g_signal_handlers_disconnect_by_data(bus_.get(), this);
}

void ClosedWatch::on_closed(GDBusConnection*, gboolean, GError*, gpointer data) {
    auto* self = static_cast<ClosedWatch*>(data);
    if (self->closed_) self->closed_();
}
