/*
 * Follows one boolean in xfconf over D-Bus and turns it into a busy reading. The constructor makes
 * a proxy asynchronously, then connects its signals and asks for the value; a change signal sets
 * the reading directly, and a change of the name's owner asks again. Questions and change signals
 * share a counter, by which a late answer is recognised and dropped. Every new reading passes
 * through set(), which tells the listener only of real changes.
 */
#include "xfce_do_not_disturb.h"

#include <string_view>

#include "async_reply.h"

namespace {

constexpr const char* kName = "org.xfce.Xfconf";
constexpr const char* kPath = "/org/xfce/Xfconf";
constexpr const char* kInterface = "org.xfce.Xfconf";
constexpr const char* kChannel = "xfce4-notifyd";
constexpr const char* kProperty = "/do-not-disturb";

// Neither making the proxy nor calling through it may launch the daemon. The switch is fetched
// with the GetProperty method, so the proxy has no need to load D-Bus properties.
constexpr auto kProxyFlags = static_cast<GDBusProxyFlags>(
    G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START | G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES);

// A value of another type counts as the switch being off.
BusyReading reading_of(GVariant* value) {
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return BusyReading::Clear;
    return g_variant_get_boolean(value) ? BusyReading::Busy : BusyReading::Clear;
}

// What xfconfd answers for a property or a channel that was never set: the switch is off.
bool never_set(const GError* error) {
    // The remote name exists only for errors that came as a D-Bus error reply; a local failure has
    // none, and so ends as Absent in ask() rather than Clear. The string is a copy to be freed.
    const glib::String name(error != nullptr ? g_dbus_error_get_remote_error(error) : nullptr);
    if (!name) return false;
    const std::string_view remote(name.get());
    return remote == "org.xfce.Xfconf.Error.PropertyNotFound" ||
           remote == "org.xfce.Xfconf.Error.ChannelNotFound";
}

}  // namespace

XfceDoNotDisturb::XfceDoNotDisturb(GDBusConnection* bus, std::function<void()> changed)
    : changed_(std::move(changed)) {
    g_dbus_proxy_new(bus, kProxyFlags, nullptr, kName, kPath, kInterface, cancellable_.get(),
                     &AsyncReply::deliver,
                     AsyncReply::to(cancellable_.get(), [this](GObject*, GAsyncResult* result) {
                         proxy_.reset(g_dbus_proxy_new_finish(result, nullptr));
                         if (!proxy_) {
                             set(BusyReading::Absent);
                             return;
                         }
                         // Both handlers are connected before the first question, so a change made
                         // while it is under way is not missed.
                         g_signal_connect(proxy_.get(), "g-signal",
                                          G_CALLBACK(&XfceDoNotDisturb::signal_received), this);
                         g_signal_connect(proxy_.get(), "notify::g-name-owner",
                                          G_CALLBACK(&XfceDoNotDisturb::owner_changed), this);
                         ask();
                     }));
}

XfceDoNotDisturb::~XfceDoNotDisturb() {
    // Both asynchronous callbacks capture this, and both were started with this cancellable.
    g_cancellable_cancel(cancellable_.get());
    // A call under way can keep the proxy alive after this object, so the handlers that hold this
    // as their data are taken off.
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_.get(), this);
}

void XfceDoNotDisturb::set(BusyReading now) {
    // The reading starts as Asking, so the first answer is told even when it is Clear.
    if (now == reading_) return;
    reading_ = now;
    if (changed_) changed_();
}

void XfceDoNotDisturb::ask() {
    // Counted before the owner is looked up, so that a daemon's leaving also outdates the question
    // put to it. If the owner changes while question 1 is open, asked_ becomes 2 and the answer to
    // 1 is dropped below.
    const unsigned question = ++asked_;
    const glib::String owner(g_dbus_proxy_get_name_owner(proxy_.get()));
    if (!owner) {
        set(BusyReading::Absent);
        return;
    }
    g_dbus_proxy_call(
        proxy_.get(), "GetProperty", g_variant_new("(ss)", kChannel, kProperty),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable_.get(), &AsyncReply::deliver,
        AsyncReply::to(cancellable_.get(), [this, question](GObject* source, GAsyncResult* result) {
            glib::Error error;
            const glib::Variant reply(
                g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, glib::out(error)));
            if (question != asked_) return;
            if (reply && g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) {
                // The reply is a tuple holding a variant that holds the value, so it is unwrapped
                // twice: (<true>,) to <true> to true, which reads as Busy.
                const glib::Variant value(g_variant_get_child_value(reply.get(), 0));
                const glib::Variant inner(g_variant_get_variant(value.get()));
                set(reading_of(inner.get()));
            } else {
                set(never_set(error.get()) ? BusyReading::Clear : BusyReading::Absent);
            }
        }));
}

void XfceDoNotDisturb::signal_received(GDBusProxy*, gchar*, gchar* signal, GVariant* parameters,
                                       gpointer data) {
    auto* self = static_cast<XfceDoNotDisturb*>(data);
    const std::string_view member(signal);
    const gchar* channel = nullptr;
    const gchar* property = nullptr;
    // The type is checked first because g_variant_get() requires the format to match the value.
    if (member == "PropertyChanged" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) {
        GVariant* value = nullptr;
        // The & leaves both strings borrowed from parameters, while v hands over a reference;
        // owned releases it on the early return too.
        g_variant_get(parameters, "(&s&sv)", &channel, &property, &value);
        const glib::Variant owned(value);
        if (std::string_view(channel) != kChannel || std::string_view(property) != kProperty)
            return;
        ++self->asked_;  // newer than any answer still on its way
        self->set(reading_of(owned.get()));
    } else if (member == "PropertyRemoved" &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) {
        g_variant_get(parameters, "(&s&s)", &channel, &property);
        if (std::string_view(channel) != kChannel || std::string_view(property) != kProperty)
            return;
        // As with a change, an answer still under way may hold the value from before the removal.
        ++self->asked_;
        self->set(BusyReading::Clear);
    }
}

// Runs when the daemon appears, leaves or is replaced; ask() settles on Absent if the name has no
// owner now, and otherwise reads the value afresh.
void XfceDoNotDisturb::owner_changed(GObject*, GParamSpec*, gpointer data) {
    static_cast<XfceDoNotDisturb*>(data)->ask();
}
