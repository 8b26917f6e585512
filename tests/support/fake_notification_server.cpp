/*
 * Plays a notification server that answers as its Behaviour says and keeps what it was asked in
 * public lists. Each Notify is unpacked into a Shown record and added to shown, even when it is
 * refused. The ids in open decide whether a replacement keeps its id; CloseNotification and
 * expire() take them out and emit NotificationClosed, while invoke() sends a button press without
 * looking at that list.
 */
#include "fake_notification_server.h"

#include <algorithm>

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// This is a printf format: the %s near the end takes the Inhibited property or nothing, so any
// literal percent sign added here must be doubled.
constexpr const char* kXml = R"xml(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities">
      <arg type="as" name="capabilities" direction="out"/>
    </method>
    <method name="Notify">
      <arg type="s" name="app_name" direction="in"/>
      <arg type="u" name="replaces_id" direction="in"/>
      <arg type="s" name="app_icon" direction="in"/>
      <arg type="s" name="summary" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="as" name="actions" direction="in"/>
      <arg type="a{sv}" name="hints" direction="in"/>
      <arg type="i" name="expire_timeout" direction="in"/>
      <arg type="u" name="id" direction="out"/>
    </method>
    <method name="CloseNotification">
      <arg type="u" name="id" direction="in"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" name="name" direction="out"/>
      <arg type="s" name="vendor" direction="out"/>
      <arg type="s" name="version" direction="out"/>
      <arg type="s" name="spec_version" direction="out"/>
    </method>
    <signal name="NotificationClosed">
      <arg type="u" name="id"/>
      <arg type="u" name="reason"/>
    </signal>
    <signal name="ActionInvoked">
      <arg type="u" name="id"/>
      <arg type="s" name="action_key"/>
    </signal>
    %s
  </interface>
</node>)xml";

constexpr const char* kInhibitedXml =
    R"xml(<property name="Inhibited" type="b" access="read"/>)xml";

}  // namespace

FakeNotificationServer::FakeNotificationServer(const PrivateBus& bus, const Behaviour& behaviour,
                                               std::optional<bool> inhibited)
    : behaviour_(behaviour), inhibited_(inhibited), service_(bus) {
    // The test is whether a value was given, not whether it is true: an initial false still
    // declares the property, and only nullopt leaves it out of the interface.
    const glib::String xml(g_strdup_printf(kXml, inhibited ? kInhibitedXml : ""));
    service_.serve(
        kPath, xml.get(), kInterface,
        [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* call) {
            if (method == "GetCapabilities") {
                GVariantBuilder list;
                g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
                for (const auto& c : behaviour_.capabilities)
                    g_variant_builder_add(&list, "s", c.c_str());
                // g_variant_new consumes the builder, so it needs no clearing afterwards.
                g_dbus_method_invocation_return_value(call, g_variant_new("(as)", &list));
            } else if (method == "Notify") {
                notify(parameters, call);
            } else if (method == "CloseNotification") {
                guint32 id = 0;
                g_variant_get(parameters, "(u)", &id);
                // Every request is recorded, also for an id that is not open. Only an open one
                // leads to the signal, with reason 3 for a close by call, and that signal is
                // emitted before the reply.
                closed.push_back(id);
                const auto it = std::find(open.begin(), open.end(), id);
                if (it != open.end()) {
                    open.erase(it);
                    service_.emit(kPath, kInterface, "NotificationClosed",
                                  g_variant_new("(uu)", id, 3u));
                }
                g_dbus_method_invocation_return_value(call, nullptr);
            } else {
                g_dbus_method_invocation_return_value(
                    call, g_variant_new("(ssss)", "stand-in", "tests", "1", "1.2"));
            }
        },
        [this](const std::string& property) -> GVariant* {
            if (property != "Inhibited" || !inhibited_) return nullptr;
            return g_variant_new_boolean(*inhibited_);
        });
    ok_ = service_.own("org.freedesktop.Notifications");
}

void FakeNotificationServer::notify(GVariant* parameters, GDBusMethodInvocation* call) {
    Shown s;
    const gchar *app_name = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    GVariantIter* actions = nullptr;
    GVariant* hints = nullptr;
    // The "&s" formats lend pointers into parameters, so the strings are copied into s below. The
    // actions iterator and the hints are handed over to this method, which has to free both.
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app_name, &s.replaces_id, &icon, &summary,
                  &body, &actions, &hints, &s.expire_timeout);
    s.app_name = app_name;
    s.app_icon = icon;
    s.summary = summary;
    s.body = body;
    const gchar* key = nullptr;
    // Actions arrive as one flat list of keys and labels in turn: "stop", "Stop", "later", "Later"
    // becomes two pairs. A last key without a label keeps the empty one.
    while (g_variant_iter_next(actions, "&s", &key)) {
        const gchar* label = "";
        g_variant_iter_next(actions, "&s", &label);
        s.actions.emplace_back(key, label);
    }
    g_variant_iter_free(actions);
    const gchar* entry = nullptr;
    // A lookup fails when the hint is absent or has another type, and the default in Shown then
    // stays. An urgency of -1 thus means that no usable hint came, as distinct from 0.
    if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) s.desktop_entry = entry;
    guchar urgency = 0;
    if (g_variant_lookup(hints, "urgency", "y", &urgency)) s.urgency = urgency;
    gboolean suppress = FALSE;
    if (g_variant_lookup(hints, "suppress-sound", "b", &suppress)) s.suppress_sound = suppress;
    g_variant_unref(hints);

    if (behaviour_.refuse) {
        // A refused request is recorded with id 0; it uses up no id and does not enter open.
        shown.push_back(s);
        g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.Failed",
                                                   "not now");
        return;
    }
    // A replacement keeps its id, as the published interface asks.
    const bool replaces = std::find(open.begin(), open.end(), s.replaces_id) != open.end();
    // A first Notify with replaces_id 0 gets id 1. A second one with replaces_id 1 keeps 1 while
    // that is open, and gets 2 if it has been closed since.
    s.id = replaces ? s.replaces_id : ++last_id_;
    if (!replaces) open.push_back(s.id);
    shown.push_back(s);
    g_dbus_method_invocation_return_value(call, g_variant_new("(u)", s.id));
}

void FakeNotificationServer::invoke(std::uint32_t id, const std::string& key) {
    // The id stays in open: a press alone does not close the notification here.
    service_.emit(kPath, kInterface, "ActionInvoked", g_variant_new("(us)", id, key.c_str()));
}

void FakeNotificationServer::expire(std::uint32_t id) {
    open.erase(std::remove(open.begin(), open.end(), id), open.end());
    // Sent even when the id was not open, unlike the signal for CloseNotification.
    service_.emit(kPath, kInterface, "NotificationClosed", g_variant_new("(uu)", id, 1u));
}

void FakeNotificationServer::set_inhibited(bool inhibited) {
    // Set before the signal, so a client that reads the property on hearing it gets the new value.
    inhibited_ = inhibited;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "Inhibited", g_variant_new_boolean(inhibited));
    // The null at the end stands for an empty list of invalidated properties.
    service_.emit(kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  g_variant_new("(sa{sv}as)", kInterface, &changed, nullptr));
}
