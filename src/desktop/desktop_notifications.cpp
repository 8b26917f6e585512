#include "desktop_notifications.h"

#include <gio/gio.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "bus_call.h"
#include "bus_connection.h"
#include "glib_ptr.h"

namespace {

constexpr BusObject kServer = {"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                               "org.freedesktop.Notifications"};
// The desktop entry the package installs: servers take the application's name and icon from it.
constexpr const char* kDesktopEntry = "org.wbtimer.timer";
constexpr guchar kNormalUrgency = 1;
// The notification stays until the user acts on it or the next start or end takes it away:
// someone away from the desk finds it when they come back.
constexpr gint32 kNeverExpires = 0;
// A server may be started for the call (D-Bus activation), which may take a moment; one that takes
// longer than this is taken as absent for this notification.
constexpr CallOptions kMayStartServer = {true, 10000};
// A close waits for no server: one that does not run has nothing to close.
constexpr CallOptions kRunningServer = {false, 10000};
// The icon the package installs into the icon theme.
constexpr const char* kThemeIcon = "wbtimer";

bool offers(GVariant* capabilities, const char* capability) {
    if (capabilities == nullptr) return false;
    GVariantIter* iter = nullptr;
    g_variant_get(capabilities, "(as)", &iter);
    bool found = false;
    const gchar* offered = nullptr;
    while (!found && g_variant_iter_next(iter, "&s", &offered)) {
        found = g_strcmp0(offered, capability) == 0;
    }
    g_variant_iter_free(iter);
    return found;
}

}  // namespace

std::string notification_icon() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = fs::absolute("img/timer.png", error).lexically_normal();
    if (!error && fs::is_regular_file(path, error)) return path.string();
    return kThemeIcon;
}

struct DesktopNotifications::Impl {
    struct Request {
        bool show = false;  // else close
        NotificationText text;
        bool suppress_sound = false;
    };

    std::function<void(const std::string&)> on_action;
    std::string icon = notification_icon();

    glib::Object<GCancellable> cancellable{g_cancellable_new()};
    enum class Link { None, Connecting, Connected } link = Link::None;
    glib::Object<GDBusConnection> connection;
    glib::SignalSubscription signals;  // after the connection: it goes first
    guint32 shown_id = 0;              // the server's id of the notification shown; 0 none

    // One request at a time goes to the server, so that a close never overtakes the show it
    // closes; a newer request takes the place of one still waiting.
    bool busy = false;
    std::optional<Request> waiting;
    Request current;

    explicit Impl(std::function<void(const std::string&)> action) : on_action(std::move(action)) {}

    ~Impl() {
        g_cancellable_cancel(cancellable.get());
        if (!connection) return;
        if (shown_id != 0) close_shown(CallOptions{});
        // The program may end right after this: the close still reaches the server.
        g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
        signals.reset();
        g_dbus_connection_close(connection.get(), nullptr, nullptr, nullptr);
    }

    // Nothing waits for the answer: a notification already gone is as good as closed.
    void close_shown(CallOptions options) {
        call_method(connection.get(),
                    {kServer, "CloseNotification", g_variant_new("(u)", shown_id)}, nullptr,
                    nullptr, options);
        shown_id = 0;
    }

    void request(Request next) {
        waiting = std::move(next);
        send_waiting();
    }

    void send_waiting() {
        if (busy || !waiting) return;
        if (link == Link::Connected && g_dbus_connection_is_closed(connection.get())) {
            signals.reset();
            connection.reset();
            shown_id = 0;
            link = Link::None;
        }
        if (link == Link::None) connect();
        if (link != Link::Connected) return;
        current = std::move(*waiting);
        waiting.reset();
        if (current.show) {
            busy = true;
            call({kServer, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)")},
                 &Impl::capabilities_known);
            return;
        }
        if (shown_id != 0) close_shown(kRunningServer);
        send_waiting();
    }

    void connect() {
        link = Link::Connecting;
        open_bus(MessageBus::Session, cancellable.get(),
                 [this](OpenedBus opened) { connected(std::move(opened.connection)); });
    }

    void connected(glib::Object<GDBusConnection> bus) {
        if (!bus) {
            // No session bus, or none that takes the connection: no notifications, and the
            // timer does without them. Tried again at the next end.
            link = Link::None;
            waiting.reset();
            return;
        }
        connection = std::move(bus);
        signals = glib::SignalSubscription(connection.get(), kServer.name, kServer.interface,
                                           nullptr, kServer.path, nullptr, &Impl::signalled, this);
        link = Link::Connected;
        send_waiting();
    }

    void call(const MethodCall& method, void (Impl::*answered)(GVariant*)) {
        call_method(
            connection.get(), method, cancellable.get(),
            [this, answered](GVariant* reply, const GError*) { (this->*answered)(reply); },
            kMayStartServer);
    }

    void capabilities_known(GVariant* capabilities) {
        if (capabilities == nullptr) {
            // No server, or one that does not answer: the timer's own notice stands alone.
            busy = false;
            send_waiting();
            return;
        }
        const NotificationText& text = current.text;
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        if (offers(capabilities, "actions")) {
            for (const auto& [key, label] : text.actions) {
                g_variant_builder_add(&actions, "s", key.c_str());
                g_variant_builder_add(&actions, "s", label.c_str());
            }
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kDesktopEntry));
        g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(kNormalUrgency));
        if (current.suppress_sound) {
            g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
        }
        // The end message is the user's text: where the server reads markup, a < or & in it must
        // stay a character.
        const glib::String body(offers(capabilities, "body-markup")
                                    ? g_markup_escape_text(text.body.c_str(), -1)
                                    : g_strdup(text.body.c_str()));
        call({kServer, "Notify",
              g_variant_new("(susssasa{sv}i)", text.app_name.c_str(), shown_id, icon.c_str(),
                            text.summary.c_str(), body.get(), &actions, &hints, kNeverExpires),
              G_VARIANT_TYPE("(u)")},
             &Impl::shown);
    }

    void shown(GVariant* reply) {
        // A server that refused leaves what it showed before, if anything.
        if (reply != nullptr) g_variant_get(reply, "(u)", &shown_id);
        busy = false;
        send_waiting();
    }

    static void signalled(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                          const gchar* signal, GVariant* parameters, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const std::string name = signal;
        if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            guint32 id = 0;
            const gchar* key = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &key);
            // Only a button of the notification shown now: one replaced or closed is history.
            if (id == 0 || id != self->shown_id) return;
            const std::string action = key;
            // The action may close this notification, or start what replaces it.
            const auto act = self->on_action;
            if (act) act(action);
        } else if (name == "NotificationClosed" &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 id = 0;
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            if (id != 0 && id == self->shown_id) self->shown_id = 0;
        }
    }
};

DesktopNotifications::DesktopNotifications(std::function<void(const std::string&)> on_action)
    : impl_(std::make_unique<Impl>(std::move(on_action))) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const NotificationText& text, bool suppress_sound) {
    impl_->request({true, text, suppress_sound});
}

bool DesktopNotifications::showing() const {
    const Impl& impl = *impl_;
    if (impl.waiting) return impl.waiting->show;
    return impl.busy ? impl.current.show : impl.shown_id != 0;
}

void DesktopNotifications::close() {
    // Nothing to close when nothing was ever shown: no reason to reach for the bus.
    if (impl_->link == Impl::Link::None && !impl_->waiting) return;
    impl_->request({false, {}, false});
}
