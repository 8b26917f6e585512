// Owners for what GLib hands out: each kind with its own free function, so that nothing of GLib is
// released by hand and no early return leaks. Also the two things whose callbacks point back at
// their holder, a D-Bus signal subscription and a main-loop source: they end with the holder, so a
// callback never finds it gone.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <utility>

namespace glib {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct SourceDestroy {
    // Destroying a source that already ended (its callback returned G_SOURCE_REMOVE) is harmless.
    void operator()(GSource* source) const {
        g_source_destroy(source);
        g_source_unref(source);
    }
};

// A GObject (GDBusConnection, GCancellable, GtkWidget, ...): one reference.
template <typename T>
using Object = std::unique_ptr<T, ObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;
using NodeInfo = std::unique_ptr<GDBusNodeInfo, NodeInfoUnref>;
using String = std::unique_ptr<gchar, Free>;
// A source attached to a main context: destroyed with its owner, it never runs again.
using Source = std::unique_ptr<GSource, SourceDestroy>;

// A reference of one's own to an object someone else holds; none for none.
template <typename T>
Object<T> ref(T* object) {
    return Object<T>(object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// A value built with g_variant_new() and kin starts with a floating reference: this owns it.
inline Variant sink(GVariant* value) {
    return Variant(value != nullptr ? g_variant_ref_sink(value) : nullptr);
}

// Hands an Error to a function that reports through a GError** argument; the Error holds what
// was reported (or nothing) once the statement ends:
//     glib::Error error;
//     glib::Object<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr,
//                                                      glib::out(error)));
class ErrorOut {
public:
    explicit ErrorOut(Error& target) : target_(target) {}
    ~ErrorOut() { target_.reset(reported_); }
    ErrorOut(const ErrorOut&) = delete;
    ErrorOut& operator=(const ErrorOut&) = delete;
    operator GError**() { return &reported_; }

private:
    Error& target_;
    GError* reported_ = nullptr;
};

inline ErrorOut out(Error& target) { return ErrorOut(target); }

// A D-Bus signal subscription, ended with its holder. On the subscribing thread no callback runs
// after the end, so the callback's data may point at the holder.
class SignalSubscription {
public:
    SignalSubscription() = default;
    SignalSubscription(GDBusConnection* bus, const char* sender, const char* interface,
                       const char* member, const char* path, const char* arg0,
                       GDBusSignalCallback callback, gpointer data,
                       GDBusSignalFlags flags = G_DBUS_SIGNAL_FLAGS_NONE)
        : bus_(ref(bus)),
          id_(g_dbus_connection_signal_subscribe(bus, sender, interface, member, path, arg0, flags,
                                                 callback, data, nullptr)) {}
    ~SignalSubscription() { reset(); }
    SignalSubscription(SignalSubscription&& other) noexcept
        : bus_(std::move(other.bus_)), id_(std::exchange(other.id_, 0)) {}
    SignalSubscription& operator=(SignalSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            bus_ = std::move(other.bus_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    void reset() {
        if (id_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), id_);
        id_ = 0;
        bus_.reset();
    }

private:
    Object<GDBusConnection> bus_;
    guint id_ = 0;
};

// Runs callback(data) on the default main context after the given seconds (again while it
// returns G_SOURCE_CONTINUE), until the returned owner goes.
inline Source timeout_seconds(guint seconds, GSourceFunc callback, gpointer data) {
    GSource* source = g_timeout_source_new_seconds(seconds);
    g_source_set_callback(source, callback, data, nullptr);
    g_source_attach(source, nullptr);
    return Source(source);
}

}  // namespace glib
