/*
 * Answers portal calls in two steps: the method reply names a request path, and a Response signal
 * on that path carries the outcome. method_call() hands calls to create_session() and bind(),
 * which derive the request path from the caller's bus name and its handle_token, build the results
 * and pass them to respond(). Calls arrive through the main context that was the thread's default
 * at construction, so a test has to run that loop for a client to get an answer. connection_ is
 * set once the bus name is owned and cleared by stop(); the functions that send signals need it in
 * between.
 */
#include "fake_shortcuts_portal.h"

#include <algorithm>

namespace {

constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// GLib checks a call's argument types against this description before method_call() sees it, so
// the handlers can unpack with fixed format strings. The Request interface is not described here,
// since Response is emitted without an object being exported at the request path.
constexpr const char* kInterfaces = R"xml(<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.host.portal.Registry">
    <method name="Register">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
    <signal name="Closed">
      <arg type="a{sv}" name="details"/>
    </signal>
  </interface>
</node>)xml";

// Turns a unique bus name into one element of an object path, where neither ':' nor '.' is
// allowed: ":1.42" becomes "1_42". A client can work out the same path in advance to listen for
// the Response, so both sides must agree on this form.
std::string sender_element(const gchar* sender) {
    std::string name = sender;
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A missing key, or one whose value is not a string, leaves value at "". A string that is found is
// borrowed from options, so the copy made on return is what lets callers unref options afterwards.
std::string option(GVariant* options, const char* key) {
    const gchar* value = "";
    g_variant_lookup(options, key, "&s", &value);
    return value;
}

// A null list, as g_variant_lookup_value() gives when the option is absent, reads as no shortcuts.
std::vector<FakeShortcutsPortal::Shortcut> read_shortcuts(GVariant* list) {
    std::vector<FakeShortcutsPortal::Shortcut> read;
    if (list == nullptr) return read;
    GVariantIter iter;
    g_variant_iter_init(&iter, list);
    const gchar* id = nullptr;
    GVariant* details = nullptr;
    // The loop function releases details before the next round and at the end, so the body must
    // not unref it, and leaving the loop early would leak it.
    while (g_variant_iter_loop(&iter, "(&s@a{sv})", &id, &details)) {
        read.push_back({id, option(details, "description"), option(details, "preferred_trigger")});
    }
    return read;
}

// The answer's list: each shortcut with its trigger described as a desktop might.
GVariant* bound_list(const std::vector<FakeShortcutsPortal::Shortcut>& shortcuts) {
    // Returns a floating reference, which the "{sv}" entry it is added to takes over.
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& shortcut : shortcuts) {
        GVariantBuilder details;
        g_variant_builder_init(&details, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&details, "{sv}", "description",
                              g_variant_new_string(shortcut.description.c_str()));
        // A trigger "CTRL+k" comes back as "<CTRL+k>", so a test can tell the portal's description
        // from the client's preferred_trigger.
        g_variant_builder_add(&details, "{sv}", "trigger_description",
                              g_variant_new_string(("<" + shortcut.trigger + ">").c_str()));
        // The "a{sv}" in the format takes the builder's address and ends it, so details needs no
        // g_variant_builder_end() and is set up anew for the next shortcut.
        g_variant_builder_add(&list, "(sa{sv})", shortcut.id.c_str(), &details);
    }
    return g_variant_builder_end(&list);
}

}  // namespace

// The objects are exported before the name is requested, so a client that sees the name appear
// finds them in place. ok() turns true only when the name is owned.
FakeShortcutsPortal::FakeShortcutsPortal(const PrivateBus& bus, const Behaviour& behaviour)
    : behaviour_(behaviour) {
    node_ = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
    GDBusConnection* connection = bus.connect();
    if (connection == nullptr || node_ == nullptr) return;
    static const GDBusInterfaceVTable vtable = {
        &FakeShortcutsPortal::method_call, &FakeShortcutsPortal::get_property, nullptr, {}};
    // The two interfaces are switched separately, so a client can meet a portal that lacks one of
    // them; GLib then answers calls to it with a D-Bus error.
    for (const char* name :
         {"org.freedesktop.portal.GlobalShortcuts", "org.freedesktop.host.portal.Registry"}) {
        if (std::string(name) == "org.freedesktop.portal.GlobalShortcuts" && !behaviour.shortcuts) {
            continue;
        }
        if (std::string(name) == "org.freedesktop.host.portal.Registry" && !behaviour.registry) {
            continue;
        }
        objects_.push_back(g_dbus_connection_register_object(
            connection, kPortalPath, g_dbus_node_info_lookup_interface(node_, name), &vtable, this,
            nullptr, nullptr));
    }
    // A stand-in stopped a moment ago may still hold the name until the bus sees it gone.
    for (int attempt = 0; attempt < 250; ++attempt) {
        // Flag 4 means do not queue: a refused request leaves nothing waiting at the bus, so it
        // has to be repeated. A failed call leaves answer at 0 and counts as a refusal.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        guint32 answer = 0;
        if (reply != nullptr) {
            g_variant_get(reply, "(u)", &answer);
            g_variant_unref(reply);
        }
        if (answer == 1) {  // the primary owner now
            connection_ = connection;
            return;
        }
        // 250 tries with 20 ms between them give a former owner about 5 s to disappear.
        g_usleep(20000);
    }
    g_object_unref(connection);
}

// stop() runs first because the exported objects carry this as their callback data. held_results_
// is still set here when a held Response was not released.
FakeShortcutsPortal::~FakeShortcutsPortal() {
    stop();
    if (held_results_ != nullptr) g_variant_unref(held_results_);
    if (node_ != nullptr) g_dbus_node_info_unref(node_);
}

// Leaves connection_ null, so a second call, such as the destructor's after a test stopped the
// portal itself, does nothing. Closing the connection makes the bus drop the name, which is how
// clients notice.
void FakeShortcutsPortal::stop() {
    if (connection_ == nullptr) return;
    for (const guint id : objects_) g_dbus_connection_unregister_object(connection_, id);
    for (const auto& [path, id] : sessions_) g_dbus_connection_unregister_object(connection_, id);
    objects_.clear();
    sessions_.clear();
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
    connection_ = nullptr;
}

// The exported interfaces have version as their one property, so the name asked for need not be
// looked at.
GVariant* FakeShortcutsPortal::get_property(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar*, GError**, gpointer) {
    return g_variant_new_uint32(1);
}

// Serves the portal object and the session objects alike. Dispatch goes by method name alone,
// which works because the described interfaces share no method name; a new one must keep that so
// or compare the interface too.
void FakeShortcutsPortal::method_call(GDBusConnection*, const gchar* sender, const gchar* path,
                                      const gchar*, const gchar* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeShortcutsPortal*>(data);
    const std::string name = method;
    if (name == "Register") {
        const gchar* app_id = nullptr;
        g_variant_get(parameters, "(&sa{sv})", &app_id, nullptr);
        self->calls.push_back(std::string("Register ") + app_id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "CreateSession") {
        self->create_session(sender, parameters, invocation);
    } else if (name == "BindShortcuts") {
        self->bind(sender, parameters, invocation);
    } else if (name == "Close") {
        // Session objects are told apart by the path they are called on. The call is recorded
        // before the lookup, so it shows up in calls even if the session is not listed.
        self->calls.push_back(std::string("Close ") + path);
        const auto it = std::find_if(self->sessions_.begin(), self->sessions_.end(),
                                     [&](const auto& s) { return s.first == path; });
        if (it != self->sessions_.end()) {
            g_dbus_connection_unregister_object(self->connection_, it->second);
            self->sessions_.erase(it);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// The "@a{sv}" takes its own reference to results when they are not floating, so the caller keeps
// and later drops its own. With a null destination the signal is broadcast.
void FakeShortcutsPortal::respond(const std::string& request, guint32 code, GVariant* results) {
    g_dbus_connection_emit_signal(connection_, nullptr, request.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(u@a{sv})", code, results), nullptr);
}

void FakeShortcutsPortal::create_session(const gchar* sender, GVariant* parameters,
                                         GDBusMethodInvocation* invocation) {
    // The call and its options are recorded before create_error is considered, so a test can
    // inspect what a refused client asked.
    calls.push_back("CreateSession");
    GVariant* options = g_variant_get_child_value(parameters, 0);
    session_token = option(options, "session_handle_token");
    GVariant* list = g_variant_lookup_value(options, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
    session_shortcuts = read_shortcuts(list);
    if (list != nullptr) g_variant_unref(list);
    const std::string request = std::string(kPortalPath) + "/request/" + sender_element(sender) +
                                "/" + option(options, "handle_token");
    g_variant_unref(options);
    if (!behaviour_.create_error.empty()) {
        g_dbus_method_invocation_return_dbus_error(invocation, behaviour_.create_error.c_str(),
                                                   "An app id is required");
        return;
    }
    const std::string session =
        std::string(kPortalPath) + "/session/" + sender_element(sender) + "/" + session_token;

    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    // Any other code opens no session and sends empty results. The session object is exported
    // before the answer goes out, so the client can call Close as soon as it learns the path.
    if (behaviour_.session_response == 0) {
        static const GDBusInterfaceVTable vtable = {
            &FakeShortcutsPortal::method_call, nullptr, nullptr, {}};
        sessions_.emplace_back(
            session, g_dbus_connection_register_object(
                         connection_, session.c_str(),
                         g_dbus_node_info_lookup_interface(node_, "org.freedesktop.portal.Session"),
                         &vtable, this, nullptr, nullptr));
        session_handle = session;
        g_variant_builder_add(&results, "{sv}", "session_handle",
                              g_variant_new_string(session.c_str()));
        if (behaviour_.bound_with_session) {
            g_variant_builder_add(&results, "{sv}", "shortcuts", bound_list(session_shortcuts));
        }
    }
    // Sinking the floating reference makes answer ours, so it survives respond() and can be kept
    // in held_results_.
    GVariant* answer = g_variant_ref_sink(g_variant_builder_end(&results));
    // The reply still goes out at once and just the Response waits. While one is held, a further
    // CreateSession is answered in full, since there is room for a single held answer.
    if (behaviour_.hold_session_response && held_results_ == nullptr) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        held_request_ = request;
        held_results_ = answer;
        return;
    }
    // Messages on one connection keep their order, so emitting first makes the client receive
    // Response before the reply that names the request path.
    if (behaviour_.response_before_reply) respond(request, behaviour_.session_response, answer);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    if (!behaviour_.response_before_reply) respond(request, behaviour_.session_response, answer);
    g_variant_unref(answer);
}

// Does nothing when no answer is held or after stop(). Clearing the flag lets later sessions be
// answered straight away.
void FakeShortcutsPortal::release_session_response() {
    if (held_results_ == nullptr || connection_ == nullptr) return;
    respond(held_request_, behaviour_.session_response, held_results_);
    g_variant_unref(held_results_);
    held_results_ = nullptr;
    behaviour_.hold_session_response = false;
}

// Answers for whatever session path it is given, without looking it up in sessions_.
void FakeShortcutsPortal::bind(const gchar* sender, GVariant* parameters,
                               GDBusMethodInvocation* invocation) {
    calls.push_back("BindShortcuts");
    const gchar* session = nullptr;
    GVariant* list = nullptr;
    GVariant* options = nullptr;
    // The '@' values are new references and are released below; the '&' string is borrowed from
    // parameters.
    g_variant_get(parameters, "(&o@a(sa{sv})&s@a{sv})", &session, &list, nullptr, &options);
    bind_shortcuts = read_shortcuts(list);
    const std::string request = std::string(kPortalPath) + "/request/" + sender_element(sender) +
                                "/" + option(options, "handle_token");
    g_variant_unref(list);
    g_variant_unref(options);

    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    // Results carry a list on success alone; bind_nothing keeps the code at 0 but makes that list
    // empty, which a client must tell apart from a refusal.
    if (behaviour_.bind_response == 0) {
        g_variant_builder_add(
            &results, "{sv}", "shortcuts",
            bound_list(behaviour_.bind_nothing ? std::vector<Shortcut>{} : bind_shortcuts));
    }
    GVariant* answer = g_variant_ref_sink(g_variant_builder_end(&results));
    if (behaviour_.response_before_reply) respond(request, behaviour_.bind_response, answer);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    if (!behaviour_.response_before_reply) respond(request, behaviour_.bind_response, answer);
    g_variant_unref(answer);
}

// Sends the signal for whatever session and id it is given, so a test can also try ones the client
// does not know. Needs a live connection, as do the two functions below.
void FakeShortcutsPortal::emit_activated(const std::string& session, const std::string& id) {
    g_dbus_connection_emit_signal(connection_, nullptr, kPortalPath,
                                  "org.freedesktop.portal.GlobalShortcuts", "Activated",
                                  g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(),
                                                guint64{1000}, g_variant_new("a{sv}", nullptr)),
                                  nullptr);
}

// The timestamp is one above that of emit_activated(), so a release reads as later than its press.
void FakeShortcutsPortal::emit_deactivated(const std::string& session, const std::string& id) {
    g_dbus_connection_emit_signal(connection_, nullptr, kPortalPath,
                                  "org.freedesktop.portal.GlobalShortcuts", "Deactivated",
                                  g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(),
                                                guint64{1001}, g_variant_new("a{sv}", nullptr)),
                                  nullptr);
}

// Only the signal is sent: the session object stays exported, so a Close the client still makes is
// answered and recorded.
void FakeShortcutsPortal::close_session(const std::string& session) {
    g_dbus_connection_emit_signal(
        connection_, nullptr, session.c_str(), "org.freedesktop.portal.Session", "Closed",
        g_variant_new("(@a{sv})", g_variant_new("a{sv}", nullptr)), nullptr);
}
