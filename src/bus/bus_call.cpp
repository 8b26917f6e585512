/*
 * Makes D-Bus calls through GIO without blocking the main loop, and routes each awaited answer
 * through AsyncReply, which drops it once the asker's cancellable is cancelled. Reading a property
 * is the same call made to the standard properties interface, with a callback that unwraps the
 * value.
 */
#include "bus_call.h"

#include <utility>

#include "async_reply.h"
#include "glib_ptr.h"

namespace {

constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

}  // namespace

void call_method(GDBusConnection* bus, const MethodCall& call, GCancellable* cancellable,
                 Answered answered, CallOptions options) {
    const GDBusCallFlags flags =
        options.start_service ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START;
    const BusObject& object = call.object;
    // Given no callback, GIO marks the message as expecting no reply. The cancellable is left out
    // too, since there is no answer to keep from anyone.
    if (!answered) {
        g_dbus_connection_call(bus, object.name, object.path, object.interface, call.method,
                               call.parameters, call.reply_type, flags, options.timeout_ms, nullptr,
                               nullptr, nullptr);
        return;
    }
    g_dbus_connection_call(
        bus, object.name, object.path, object.interface, call.method, call.parameters,
        call.reply_type, flags, options.timeout_ms, cancellable, &AsyncReply::deliver,
        AsyncReply::to(cancellable,
                       [answered = std::move(answered)](GObject* source, GAsyncResult* result) {
                           // Exactly one of reply and error is set. Both are released when this
                           // callback returns, so answered must take its own reference to keep
                           // either.
                           glib::Error error;
                           const glib::Variant reply(g_dbus_connection_call_finish(
                               G_DBUS_CONNECTION(source), result, glib::out(error)));
                           answered(reply.get(), error.get());
                       }));
}

void read_property(GDBusConnection* bus, const BusObject& object, const char* property,
                   GCancellable* cancellable, std::function<void(GVariant* value)> read,
                   CallOptions options) {
    call_method(
        bus,
        {{object.name, object.path, kProperties},
         "Get",
         g_variant_new("(ss)", object.interface, property),
         G_VARIANT_TYPE("(v)")},
        cancellable,
        [read = std::move(read)](GVariant* reply, const GError*) {
            // A failed call still runs read, so the asker always learns that there is no value;
            // the reason is dropped here.
            if (reply == nullptr) {
                read(nullptr);
                return;
            }
            // The answer is a tuple around a variant: from (<'abc'>,) value is <'abc'> and inner
            // the plain string 'abc'. Inner lives only until read returns.
            const glib::Variant value(g_variant_get_child_value(reply, 0));
            const glib::Variant inner(g_variant_get_variant(value.get()));
            read(inner.get());
        },
        options);
}
