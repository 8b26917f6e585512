/*
 * Exports one object with the root and the player interface on a private bus and lets a test watch
 * and steer it. A D-Bus call arrives in the static method_call, which hands it to call(); there it
 * is logged first, then either kept without an answer or answered from behaviour_. Controls from
 * the bus and changes made by the test meet in set_status(), which stores the status and may send
 * PropertiesChanged. service_ doubles as the mark that the player is still there: quit() resets
 * it, and what needs the bus checks it first.
 */
#include "fake_media_player.h"

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

constexpr const char* kXml = R"xml(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)xml";

GVariant* no_strings() { return g_variant_new_strv(nullptr, 0); }

}  // namespace

FakeMediaPlayer::FakeMediaPlayer(const PrivateBus& bus, const std::string& name,
                                 const Behaviour& behaviour)
    : behaviour_(behaviour),
      service_(std::make_unique<StandInService>(bus)),
      node_(g_dbus_node_info_new_for_xml(kXml, nullptr)) {
    GDBusConnection* connection = service_->connection();
    // Leaves ok_ false with nothing registered; quit() then finds an empty list and only drops the
    // service.
    if (connection == nullptr || !node_) return;
    // Without a property reader the toolkit hands Get and GetAll to the method handler, where a
    // player that never answers can hold them too.
    static const GDBusInterfaceVTable vtable = {
        &FakeMediaPlayer::method_call, nullptr, nullptr, {}};
    // Both interfaces sit at the same path and get this as their data, so the player must stay at
    // its address while it is registered.
    for (const char* interface : {kRoot, kPlayer}) {
        registrations_.push_back(g_dbus_connection_register_object(
            connection, kPath, g_dbus_node_info_lookup_interface(node_.get(), interface), &vtable,
            this, nullptr, nullptr));
    }
    // The name comes after the objects, so a client that sees the name appear finds them there.
    ok_ = service_->own(name);
}

FakeMediaPlayer::~FakeMediaPlayer() { quit(); }

// Can be called again, and runs once more from the destructor: the reset service_ turns later
// calls into nothing. The objects are unregistered while the service still provides the connection
// they were registered on, so the reset has to stay last.
void FakeMediaPlayer::quit() {
    if (!service_) return;
    for (const guint id : registrations_) {
        // Registration gives 0 when it fails, and that is not an id one may unregister.
        if (id != 0) g_dbus_connection_unregister_object(service_->connection(), id);
    }
    registrations_.clear();
    // Sends no replies; it only lets the kept calls go, so unanswered() is zero after quitting.
    unanswered_.clear();
    service_.reset();
}

// Filters the log on each request. Since call() logs before it decides anything, this includes
// controls that had no effect or got no answer, but not Next, Seek or property reads.
std::vector<std::string> FakeMediaPlayer::controls() const {
    std::vector<std::string> asked;
    for (const std::string& call : calls_) {
        if (call == "Play" || call == "Pause" || call == "PlayPause" || call == "Stop")
            asked.push_back(call);
    }
    return asked;
}

void FakeMediaPlayer::set_status(const std::string& status) {
    // Setting the status it already has sends no signal, so Play while Playing tells nothing.
    // After quit() the status stays as it was.
    if (status == behaviour_.status || !service_) return;
    behaviour_.status = status;
    // The new status is already stored here, so a player that does not tell its changes still
    // gives the right value to Get.
    if (!behaviour_.tells_changes) return;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus", g_variant_new_string(status.c_str()));
    // g_variant_new consumes the builder, and the null stands for an empty list of invalidated
    // properties: the value itself travels in the signal.
    service_->emit(kPath, kProperties, "PropertiesChanged",
                   g_variant_new("(sa{sv}as)", kPlayer, &changed, nullptr));
}

void FakeMediaPlayer::method_call(GDBusConnection*, const gchar*, const gchar*,
                                  const gchar* interface, const gchar* method, GVariant* parameters,
                                  GDBusMethodInvocation* invocation, gpointer data) {
    // data is the this pointer given at registration.
    static_cast<FakeMediaPlayer*>(data)->call(interface, method, parameters, invocation);
}

// Logs the call, then answers it. The log comes before the check for a player that does not
// answer, so a test can see what a hung player was asked.
void FakeMediaPlayer::call(const std::string& interface, const std::string& method,
                           GVariant* parameters, GDBusMethodInvocation* invocation) {
    if (interface != kProperties) {
        calls_.push_back(method);
    } else if (method == "Get") {
        const gchar *of = nullptr, *name = nullptr;
        // The & in the format borrows the strings from parameters: they are not freed here and
        // must not be kept beyond it, which is why the log makes its own copy.
        g_variant_get(parameters, "(&s&s)", &of, &name);
        calls_.push_back("Get " + std::string(name));
    } else {
        const gchar* of = nullptr;
        // GetAll and Set both have the interface name as their first argument, so this reads
        // either: "GetAll org.mpris.MediaPlayer2.Player", for instance. Get is logged with the
        // property's name alone.
        g_variant_get_child(parameters, 0, "&s", &of);
        calls_.push_back(method + " " + of);
    }
    if (!behaviour_.answers) {
        // The reference held in the list keeps the invocation after the handler returns. The
        // caller gets neither a value nor an error.
        unanswered_.push_back(glib::ref(invocation));
        return;
    }
    if (interface == kProperties && method == "Get") {
        const gchar *of = nullptr, *name = nullptr;
        g_variant_get(parameters, "(&s&s)", &of, &name);
        GVariant* value = property(of, name);
        if (value == nullptr) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.UnknownProperty", "no such property");
            return;
        }
        // The reply takes over the floating value that property() made, so there is nothing to
        // release.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    } else if (interface == kProperties && method == "GetAll") {
        const gchar* of = nullptr;
        g_variant_get_child(parameters, 0, "&s", &of);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a{sv})", all_of(of)));
    } else if (interface == kProperties) {
        // What is left here is Set. Rate and Volume are declared readwrite in the XML, yet setting
        // them gets this error and changes nothing.
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.PropertyReadOnly", "not here");
    } else {
        // The control acts before the reply, so a PropertiesChanged it causes is sent ahead of the
        // answer. Methods without an effect here, such as Next, still get the empty reply of a
        // success.
        control(method);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// Pause works only from Playing, so a stopped player stays Stopped. PlayPause starts a paused or
// stopped player; on a playing one that may not pause it does nothing.
void FakeMediaPlayer::control(const std::string& method) {
    // As the interface has it: a control a player may not obey has no effect.
    if (!behaviour_.can_control) return;
    const std::string now = behaviour_.status;
    if (method == "Pause" && behaviour_.can_pause && now == "Playing") {
        set_status("Paused");
    } else if (method == "Play") {
        set_status("Playing");
    } else if (method == "PlayPause") {
        if (now != "Playing") {
            set_status("Playing");
        } else if (behaviour_.can_pause) {
            set_status("Paused");
        }
    } else if (method == "Stop") {
        set_status("Stopped");
    }
}

// Gives a new floating value for the caller to hand on, or null for a name it does not know. An
// interface other than the root one is taken as the player's.
GVariant* FakeMediaPlayer::property(const std::string& interface, const std::string& name) const {
    const bool control = behaviour_.can_control;
    if (interface == kRoot) {
        if (name == "Identity") return g_variant_new_string(behaviour_.identity.c_str());
        if (name == "CanQuit" || name == "CanRaise" || name == "HasTrackList")
            return g_variant_new_boolean(FALSE);
        if (name == "SupportedUriSchemes" || name == "SupportedMimeTypes") return no_strings();
        return nullptr;
    }
    if (name == "PlaybackStatus") return g_variant_new_string(behaviour_.status.c_str());
    if (name == "Rate" || name == "Volume" || name == "MinimumRate" || name == "MaximumRate")
        return g_variant_new_double(1.0);
    if (name == "Position") return g_variant_new_int64(0);
    if (name == "Metadata") return g_variant_new("a{sv}", nullptr);
    // Needs both flags: with can_control true and can_pause false, CanPause is false while CanPlay
    // stays true.
    if (name == "CanPause") return g_variant_new_boolean(control && behaviour_.can_pause);
    if (name == "CanPlay" || name == "CanGoNext" || name == "CanGoPrevious" || name == "CanSeek")
        return g_variant_new_boolean(control);
    if (name == "CanControl") return g_variant_new_boolean(control);
    return nullptr;
}

// Walks the properties declared in the XML and asks property() for each, so GetAll and Get cannot
// disagree. An interface the XML lacks gives an empty dictionary, and a declared property without
// a value is left out.
GVariant* FakeMediaPlayer::all_of(const std::string& interface) const {
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("a{sv}"));
    const GDBusInterfaceInfo* info =
        g_dbus_node_info_lookup_interface(node_.get(), interface.c_str());
    for (GDBusPropertyInfo** p = info != nullptr ? info->properties : nullptr;
         p != nullptr && *p != nullptr; ++p) {
        if (GVariant* value = property(interface, (*p)->name))
            g_variant_builder_add(&all, "{sv}", (*p)->name, value);
    }
    return g_variant_builder_end(&all);
}
