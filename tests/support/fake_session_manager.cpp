/*
 * Keeps the flags of each inhibitor under its cookie and derives every answer from that map.
 * Inhibit and Uninhibit change it through inhibit() and uninhibit(), which report each change
 * through tell(): first the added or removed signal, then the new InhibitedActions. IsInhibited
 * and the property compute the union afresh on each request, so there is no separate total to keep
 * in step.
 */
#include "fake_session_manager.h"

#include <string>

namespace {

constexpr const char* kPath = "/org/gnome/SessionManager";
constexpr const char* kInterface = "org.gnome.SessionManager";

constexpr const char* kXml = R"xml(<node>
  <interface name="org.gnome.SessionManager">
    <method name="Inhibit">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="u" name="toplevel_xid" direction="in"/>
      <arg type="s" name="reason" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="u" name="inhibit_cookie" direction="out"/>
    </method>
    <method name="Uninhibit">
      <arg type="u" name="inhibit_cookie" direction="in"/>
    </method>
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="is_inhibited" direction="out"/>
    </method>
    <signal name="InhibitorAdded">
      <arg name="id" type="o"/>
    </signal>
    <signal name="InhibitorRemoved">
      <arg name="id" type="o"/>
    </signal>
    <property name="InhibitedActions" type="u" access="read"/>
  </interface>
</node>)xml";

}  // namespace

FakeSessionManager::FakeSessionManager(const PrivateBus& session_bus) : service_(session_bus) {
    service_.serve(
        kPath, kXml, kInterface,
        [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* call) {
            if (method == "Inhibit") {
                const gchar *app = nullptr, *reason = nullptr;
                guint32 xid = 0, flags = 0;
                // The format has to cover all four arguments, though only flags is used
                // afterwards.
                g_variant_get(parameters, "(&su&su)", &app, &xid, &reason, &flags);
                // inhibit() runs before the reply is sent, so its signals are emitted before the
                // caller is given its cookie.
                g_dbus_method_invocation_return_value(call, g_variant_new("(u)", inhibit(flags)));
            } else if (method == "Uninhibit") {
                guint32 cookie = 0;
                g_variant_get(parameters, "(u)", &cookie);
                uninhibit(cookie);
                g_dbus_method_invocation_return_value(call, nullptr);
            } else {
                guint32 flags = 0;
                g_variant_get(parameters, "(u)", &flags);
                // True if at least one asked flag is held: with 4 and 8 held the union is 12, so
                // asking for 9 gives true and asking for 1 gives false.
                g_dbus_method_invocation_return_value(
                    call, g_variant_new("(b)", (inhibited() & flags) != 0));
            }
        },
        [this](const std::string& property) -> GVariant* {
            if (property != "InhibitedActions") return nullptr;
            return g_variant_new_uint32(inhibited());
        });
    ok_ = service_.own("org.gnome.SessionManager");
}

std::uint32_t FakeSessionManager::inhibit(std::uint32_t flags) {
    // Cookies count up, so one already released does not come to stand for a later inhibitor.
    inhibitors_[++last_cookie_] = flags;
    tell("InhibitorAdded", last_cookie_);
    return last_cookie_;
}

void FakeSessionManager::uninhibit(std::uint32_t cookie) {
    // An unknown or already released cookie changes nothing and sends no signals; the D-Bus caller
    // still gets an empty reply.
    if (inhibitors_.erase(cookie) == 0) return;
    tell("InhibitorRemoved", cookie);
}

std::uint32_t FakeSessionManager::inhibited() const {
    std::uint32_t flags = 0;
    // Two inhibitors may hold the same flag: with 12 and 8 in place, releasing the 12 leaves 8.
    for (const auto& [cookie, inhibitor_flags] : inhibitors_) flags |= inhibitor_flags;
    return flags;
}

void FakeSessionManager::tell(const std::string& signal, std::uint32_t cookie) {
    // Cookie 3 gives a path ending in Inhibitor3. It serves only as the signal's argument, as no
    // object is set up there.
    const std::string inhibitor = "/org/gnome/SessionManager/Inhibitor" + std::to_string(cookie);
    service_.emit(kPath, kInterface, signal, g_variant_new("(o)", inhibitor.c_str()));
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    // Reads the map, so callers must change it before they call tell().
    g_variant_builder_add(&changed, "{sv}", "InhibitedActions", g_variant_new_uint32(inhibited()));
    service_.emit(kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  g_variant_new("(sa{sv}as)", kInterface, &changed, nullptr));
}
