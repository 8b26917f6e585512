/*
 * Plays the two sources of a session's lock state, each on a StandInService that carries its
 * objects, signals and name. FakeLogin serves a manager that leads clients to one fixed session
 * path, and the session there with its hint; FakeScreenSaver serves a single object that is active
 * or not. In both, the objects are served before the name is taken, so a client that sees the name
 * finds them. Their handlers capture this, so neither object may move while it serves.
 */
#include "fake_session_lock.h"

namespace {

constexpr const char* kLoginManagerXml = R"xml(<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession">
      <arg name="session_id" type="s" direction="in"/>
      <arg name="object_path" type="o" direction="out"/>
    </method>
    <method name="GetSessionByPID">
      <arg name="pid" type="u" direction="in"/>
      <arg name="object_path" type="o" direction="out"/>
    </method>
  </interface>
</node>)xml";

constexpr const char* kLoginSessionXml = R"xml(<node>
  <interface name="org.freedesktop.login1.Session">
    <signal name="Lock"/>
    <signal name="Unlock"/>
    <property name="LockedHint" type="b" access="read"/>
  </interface>
</node>)xml";

// Built at run time because both kinds of screen saver offer the same members and differ only in
// the interface's name.
std::string screen_saver_xml(const std::string& interface) {
    return "<node><interface name='" + interface +
           "'><method name='GetActive'><arg type='b' direction='out'/></method>"
           "<method name='Lock'/>"
           "<signal name='ActiveChanged'><arg type='b'/></signal></interface></node>";
}

}  // namespace

FakeLogin::FakeLogin(const PrivateBus& system_bus, const Behaviour& behaviour)
    : behaviour_(behaviour), service_(system_bus) {
    service_.serve(
        "/org/freedesktop/login1", kLoginManagerXml, "org.freedesktop.login1.Manager",
        [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* call) {
            bool found = false;
            if (method == "GetSession") {
                const gchar* id = nullptr;
                g_variant_get(parameters, "(&s)", &id);
                calls.push_back("GetSession " + std::string(id));
                // With the default session_id "7", GetSession "7" gets kSessionPath and GetSession
                // "8" the NoSuchSession error.
                found = id == behaviour_.session_id;
            } else {
                // The pid is not read: knows_pid alone decides, and a process that is found gets
                // the same single session.
                calls.push_back("GetSessionByPID");
                found = behaviour_.knows_pid;
            }
            if (found) {
                g_dbus_method_invocation_return_value(call, g_variant_new("(o)", kSessionPath));
            } else {
                g_dbus_method_invocation_return_dbus_error(
                    call, "org.freedesktop.login1.NoSuchSession", "no such session");
            }
        });
    service_.serve(kSessionPath, kLoginSessionXml, "org.freedesktop.login1.Session", nullptr,
                   [this](const std::string& property) -> GVariant* {
                       if (property != "LockedHint") return nullptr;
                       return g_variant_new_boolean(behaviour_.locked_hint);
                   });
    ok_ = service_.own("org.freedesktop.login1");
}

// Two signals go out, Lock and then PropertiesChanged with the hint. A test that wants only the
// second calls set_locked_hint().
void FakeLogin::lock() {
    service_.emit(kSessionPath, "org.freedesktop.login1.Session", "Lock", nullptr);
    set_locked_hint(true);
}

void FakeLogin::unlock() {
    service_.emit(kSessionPath, "org.freedesktop.login1.Session", "Unlock", nullptr);
    set_locked_hint(false);
}

void FakeLogin::set_locked_hint(bool locked) {
    // Stored before the signal is sent, so a client that reads LockedHint on hearing it gets the
    // new value. Nothing compares old and new: setting the same value again sends the signal
    // again.
    behaviour_.locked_hint = locked;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "LockedHint", g_variant_new_boolean(locked));
    service_.emit(kSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  g_variant_new("(sa{sv}as)", "org.freedesktop.login1.Session", &changed, nullptr));
}

// name_ serves as both bus name and interface name, and path_ goes with it; the rest is the same
// for both kinds.
FakeScreenSaver::FakeScreenSaver(const PrivateBus& session_bus, Kind kind)
    : name_(kind == Kind::Gnome ? "org.gnome.ScreenSaver" : "org.freedesktop.ScreenSaver"),
      path_(kind == Kind::Gnome ? "/org/gnome/ScreenSaver" : "/org/freedesktop/ScreenSaver"),
      service_(session_bus) {
    const std::string xml = screen_saver_xml(name_);
    service_.serve(path_, xml.c_str(), name_,
                   [this](const std::string& method, GVariant*, GDBusMethodInvocation* call) {
                       if (method == "Lock") {
                           // As a screen saver locks: it becomes active, and says so.
                           set_active(true);
                           // Comes after set_active(), so ActiveChanged is sent before the caller
                           // has its reply.
                           g_dbus_method_invocation_return_value(call, nullptr);
                           return;
                       }
                       // The XML offers only Lock and GetActive, so what reaches this line is
                       // GetActive.
                       g_dbus_method_invocation_return_value(call, g_variant_new("(b)", active_));
                   });
    ok_ = service_.own(name_);
}

// Sends ActiveChanged even when the value stays the same, as with a Lock while already active.
void FakeScreenSaver::set_active(bool active) {
    active_ = active;
    service_.emit(path_, name_, "ActiveChanged", g_variant_new("(b)", active));
}
