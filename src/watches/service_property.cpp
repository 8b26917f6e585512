/*
 * Turns one property of a D-Bus service into a BusyReading. The constructor asks for a proxy
 * without waiting; once that answers, two signals are connected and read() runs, and either signal
 * runs it again. read() works the state out afresh from the proxy's cache and tells changed_ when
 * it differs from the last.
 */
#include "service_property.h"

#include "async_reply.h"

namespace {

bool inhibited(GVariant* value) { return g_variant_get_boolean(value) != FALSE; }

// GNOME's session manager: the inhibitor flag "idle", set by what must not be interrupted.
constexpr guint32 kInhibitIdle = 8;

// The value is a set of bits: 12 (8 + 4) counts as busy, 4 alone does not.
bool idle_inhibited(GVariant* value) { return (g_variant_get_uint32(value) & kInhibitIdle) != 0; }

// With the second flag the proxy fetches a value that the service only declares invalid; otherwise
// it would leave the cache and read as Absent.
constexpr auto kProxyFlags = static_cast<GDBusProxyFlags>(
    G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START | G_DBUS_PROXY_FLAGS_GET_INVALIDATED_PROPERTIES);

}  // namespace

const ServiceProperty::Description ServiceProperty::kNotificationsInhibited = {
    "org.freedesktop.Notifications",
    "/org/freedesktop/Notifications",
    "org.freedesktop.Notifications",
    "Inhibited",
    "b",
    &inhibited};

const ServiceProperty::Description ServiceProperty::kSessionIdleInhibited = {
    "org.gnome.SessionManager",
    "/org/gnome/SessionManager",
    "org.gnome.SessionManager",
    "InhibitedActions",
    "u",
    &idle_inhibited};

// The description is kept by reference, so it must outlive this object, as the two static ones do.
ServiceProperty::ServiceProperty(GDBusConnection* bus, const Description& what,
                                 std::function<void()> changed)
    : what_(what), changed_(std::move(changed)) {
    // The proxy follows the name's owner and keeps the properties as the service tells them.
    g_dbus_proxy_new(bus, kProxyFlags, nullptr, what.name, what.path, what.interface,
                     cancellable_.get(), &AsyncReply::deliver,
                     AsyncReply::to(cancellable_.get(), [this](GObject*, GAsyncResult* result) {
                         proxy_.reset(g_dbus_proxy_new_finish(result, nullptr));
                         if (proxy_) {
                             g_signal_connect(proxy_.get(), "g-properties-changed",
                                              G_CALLBACK(&ServiceProperty::properties_changed),
                                              this);
                             g_signal_connect(proxy_.get(), "notify::g-name-owner",
                                              G_CALLBACK(&ServiceProperty::owner_changed), this);
                         }
                         // Runs without a proxy too, so that a failure moves the reading from
                         // Asking to Absent.
                         read();
                     }));
}

ServiceProperty::~ServiceProperty() {
    g_cancellable_cancel(cancellable_.get());
    // The proxy is reference counted and may outlive this object, which its handlers point to.
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_.get(), this);
}

void ServiceProperty::read() {
    BusyReading now = BusyReading::Absent;
    if (proxy_) {
        const glib::String owner(g_dbus_proxy_get_name_owner(proxy_.get()));
        // The type is checked before busy() runs, as its getters accept just that type.
        const glib::Variant value(g_dbus_proxy_get_cached_property(proxy_.get(), what_.property));
        // A server without the property (most notification servers) does not give the sign.
        if (owner && value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE(what_.type)))
            now = what_.busy(value.get()) ? BusyReading::Busy : BusyReading::Clear;
    }
    if (now == reading_) return;
    reading_ = now;
    if (changed_) changed_();
}

void ServiceProperty::properties_changed(GDBusProxy*, GVariant*, const gchar* const*,
                                         gpointer data) {
    static_cast<ServiceProperty*>(data)->read();
}

void ServiceProperty::owner_changed(GObject*, GParamSpec*, gpointer data) {
    static_cast<ServiceProperty*>(data)->read();
}
