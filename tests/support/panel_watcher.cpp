/*
 * Acts as a desktop panel towards tray items: PanelWatcher serves the watcher name from a thread
 * with its own main context and bus connection, and PanelItem reads and clicks one item over that
 * connection. Registrations reach on_call(), which fills items_; filter() then records those
 * senders' signals, and forget() removes items whose bus name vanishes. mutex_ guards what the
 * threads share: name_, bus_, items_ and signals_, which the test gets as copies. PanelItem's
 * calls return their replies to the calling thread's main context, not to the watcher's. The
 * constructor waits until the name is owned or refused, and the destructor stops the thread before
 * freeing its loop.
 */
#include "panel_watcher.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "wait_until.h"

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
// An item that names only its bus name is at this path.
constexpr const char* kDefaultItemPath = "/StatusNotifierItem";
// Given to GLib for each call; call_all() itself waits one second longer.
constexpr int kCallTimeoutMs = 10000;

// serve() exports the first interface in this description, so the watcher has to stay first.
constexpr const char* kWatcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>)";

// unique_ptr does not run its deleter on null, so an empty Variant can stand for a failed call.
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Method calls whose replies are waited for while the calling thread's main loop runs, so that an
// item served by this very thread can answer. All are sent before any reply is waited for.
// Nothing for a call that fails or times out.
struct Call {
    std::string service;
    std::string path;
    const char* interface;
    const char* method;
    // A floating reference that sending the call consumes, so a Call can be sent once.
    GVariant* parameters;
    // A reply of another type makes the call fail; null accepts whatever comes back.
    const char* reply_type;
};

// The result has one entry for each call, in the order of calls and not of arrival.
std::vector<Variant> call_all(GDBusConnection* bus, const std::vector<Call>& calls) {
    // Shared by the waiting function and the callbacks. It needs no lock, because GLib runs the
    // callbacks in the main context of the thread that made the calls.
    struct Pending {
        std::size_t done = 0;
        std::vector<GVariant*> replies;
    };
    struct Slot {
        std::shared_ptr<Pending> pending;
        std::size_t index;
    };
    auto pending = std::make_shared<Pending>();
    // Sized before the first call goes out, so each index is valid and an unanswered entry is
    // null.
    pending->replies.resize(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        // The callback owns a reference, so a reply after a timeout lands nowhere harmful.
        auto* slot = new Slot{pending, i};
        g_dbus_connection_call(
            bus, c.service.c_str(), c.path.c_str(), c.interface, c.method, c.parameters,
            c.reply_type != nullptr ? G_VARIANT_TYPE(c.reply_type) : nullptr,
            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                const std::unique_ptr<Slot> owned(static_cast<Slot*>(data));
                // Finishing a failed call gives null, which is stored like a reply. It still
                // counts as done, so one failure does not hold up the wait for the others.
                owned->pending->replies[owned->index] =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                ++owned->pending->done;
            },
            slot);
    }
    // With 11 s here against GLib's 10 s per call, a silent item normally ends as a timed-out call
    // before this wait gives up.
    wait_until([&] { return pending->done == calls.size(); },
               std::chrono::milliseconds(kCallTimeoutMs + 1000));
    std::vector<Variant> replies;
    // Takes the reference out of the shared state, leaving null there, so it has a single owner.
    for (GVariant*& reply : pending->replies) replies.emplace_back(std::exchange(reply, nullptr));
    return replies;
}

Variant call(GDBusConnection* bus, const Call& one) {
    return std::move(call_all(bus, {one}).front());
}

// Empty when the key is missing or not a boolean, so the caller picks the default. GLib writes a
// gboolean, which is the size of an int, so a plain bool must not be passed in its place.
std::optional<bool> lookup_bool(GVariant* properties, const char* key) {
    gboolean value = FALSE;
    if (!g_variant_lookup(properties, key, "b", &value)) return std::nullopt;
    return value != FALSE;
}

}  // namespace

// --- reading an item ---

PanelItem::PanelItem(GDBusConnection* bus, std::string service, std::string path)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      service_(std::move(service)),
      path_(std::move(path)) {}

// Delegates so that the copy takes its own reference to the connection; a memberwise copy would
// make two destructors drop the same one.
PanelItem::PanelItem(const PanelItem& other) : PanelItem(other.bus_, other.service_, other.path_) {}

// An item may outlive the watcher: its reference keeps the connection object valid, but serve()
// has closed it by then, so calls fail and come back empty.
PanelItem::~PanelItem() { g_object_unref(bus_); }

// Empty when the call fails or the property is no text. Each call asks the item again; nothing is
// cached.
std::optional<std::string> PanelItem::text(const std::string& property) const {
    const Variant reply =
        call(bus_, {service_, path_, "org.freedesktop.DBus.Properties", "Get",
                    g_variant_new("(ss)", kItemInterface, property.c_str()), "(v)"});
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    const Variant owned(value);
    // Object paths count as text because Menu is one, and menu() and click() read it through here.
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) &&
        !g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(value, nullptr));
}

// Returns the last value read rather than whether it matched, so a failed expectation can show
// what the item really had. A failed read is empty and equals no expected text.
std::optional<std::string> PanelItem::wait_for_text(const std::string& property,
                                                    const std::string& expected,
                                                    std::chrono::milliseconds timeout) const {
    std::optional<std::string> seen;
    wait_until([&] { return (seen = text(property)) == expected; }, timeout);
    return seen;
}

// Reads one level, the direct children of parent; the id of an entry with a submenu can be passed
// back in to go deeper. An item without a menu and a failed call both give an empty list.
std::vector<PanelMenuEntry> PanelItem::menu(int parent) const {
    std::vector<PanelMenuEntry> entries;
    const auto menu_path = text("Menu");
    if (!menu_path) return entries;
    // An empty list of names asks for all properties.
    const char* no_names[] = {nullptr};
    const Variant reply =
        call(bus_, {service_, *menu_path, kMenuInterface, "GetLayout",
                    g_variant_new("(ii^as)", parent, 1, no_names), "(u(ia{sv}av))"});
    if (!reply) return entries;
    GVariantIter* children = nullptr;
    // The nulls skip the revision and the parent's own id and properties, leaving its children.
    g_variant_get(reply.get(), "(u(ia{sv}av))", nullptr, nullptr, nullptr, &children);
    GVariant* child = nullptr;
    // Unlike g_variant_iter_loop(), this hands over a reference each round, which owned releases
    // even on an early exit.
    while (g_variant_iter_next(children, "v", &child)) {
        const Variant owned(child);
        PanelMenuEntry entry;
        GVariant* properties = nullptr;
        g_variant_get(child, "(i@a{sv}av)", &entry.id, &properties, nullptr);
        const Variant owned_properties(properties);
        const char* label = nullptr;
        if (g_variant_lookup(properties, "label", "&s", &label)) entry.label = label;
        // The menu protocol lets an item leave out properties that have their default value, and
        // for these two the default is true.
        entry.enabled = lookup_bool(properties, "enabled").value_or(true);
        entry.visible = lookup_bool(properties, "visible").value_or(true);
        const char* type = nullptr;
        entry.separator =
            g_variant_lookup(properties, "type", "&s", &type) && std::string(type) == "separator";
        const char* display = nullptr;
        entry.submenu = g_variant_lookup(properties, "children-display", "&s", &display) &&
                        std::string(display) == "submenu";
        const char* toggle = nullptr;
        gint32 state = 0;
        // toggled keeps its initial value unless both properties are present. A state of 1 is on;
        // 0 and the value for an undetermined state both count as off.
        if (g_variant_lookup(properties, "toggle-type", "&s", &toggle) &&
            g_variant_lookup(properties, "toggle-state", "i", &state))
            entry.toggled = state == 1;
        entries.push_back(entry);
    }
    g_variant_iter_free(children);
    return entries;
}

// The first entry with this label wins. The layout is fetched anew, so the entry shows the state
// at the time of the call.
std::optional<PanelMenuEntry> PanelItem::entry(const std::string& label) const {
    for (const PanelMenuEntry& entry : menu()) {
        if (entry.label == label) return entry;
    }
    return std::nullopt;
}

// The clicks are sent back to back before a reply is awaited, so times = 3 has three events on
// their way to the item together. False if the menu path cannot be read or one call fails; zero
// clicks succeed.
bool PanelItem::click(int id, int times) const {
    const auto menu_path = text("Menu");
    if (!menu_path) return false;
    std::vector<Call> clicks;
    for (int i = 0; i < times; ++i) {
        clicks.push_back({service_, *menu_path, kMenuInterface, "Event",
                          g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u),
                          nullptr});
    }
    const auto replies = call_all(bus_, clicks);
    return std::all_of(replies.begin(), replies.end(),
                       [](const Variant& v) { return v != nullptr; });
}

// Call this before checking signals(), above all to show that something was not sent. It first
// runs the work pending on this thread, where an item living here may have signals to send, and
// then makes a round trip to the item.
bool PanelItem::sync() const {
    GMainContext* context = g_main_context_ref_thread_default();
    // Bounded: a source that is always ready must not hold the test here.
    for (int i = 0; i < 10000 && g_main_context_pending(context); ++i) {
        g_main_context_iteration(context, FALSE);
    }
    g_main_context_unref(context);
    // The bus keeps one sender's messages in order, and the watcher's filter records signals
    // before the reply is handed over.
    return call(bus_, {service_, "/", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr}) !=
           nullptr;
}

// --- the watcher service ---

PanelWatcher::PanelWatcher()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    // Started last, because serve() uses the context and the loop from its first steps.
    thread_ = std::thread([this] { serve(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a result that serve() stored before this line is
    // not missed.
    changed_.wait(lock, [this] { return name_ != NameState::Waiting; });
}

PanelWatcher::~PanelWatcher() {
    // Runs the quit on the loop's own thread, which also wakes it. If serve() has already given
    // up, the source stays unrun and join() returns without it.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_);
    // serve() uses the loop and the context until its end, so neither may be released before this.
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

bool PanelWatcher::owns_name() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return name_ == NameState::Owned;
}

// Copies in order of registration, each with its own reference to the connection. Empty while
// there is no connection, before serve() has made one and after it has ended.
std::vector<PanelItem> PanelWatcher::items() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PanelItem> list;
    if (bus_ == nullptr) return list;
    for (const Registered& item : items_) list.emplace_back(bus_, item.service, item.path);
    return list;
}

// The lock is held inside items() and not across the wait, so the watcher's thread can add an item
// between polls. With several, the one registered first is returned.
std::optional<PanelItem> PanelWatcher::wait_for_item(std::chrono::milliseconds timeout) const {
    std::optional<PanelItem> found;
    wait_until(
        [&] {
            auto list = items();
            if (!list.empty()) found.emplace(list.front());
            return found.has_value();
        },
        timeout);
    return found;
}

// A snapshot in order of arrival; signals that come later do not appear in it.
std::vector<BusSignal> PanelWatcher::signals() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return signals_;
}

void PanelWatcher::serve() {
    // GLib delivers callbacks to the context that is the thread's default when they are set up.
    // Without this line they would go to the global one, which this thread does not run.
    g_main_context_push_thread_default(context_);
    // Wakes the constructor, which would otherwise wait for good when there is no bus.
    const auto give_up = [this] {
        const std::lock_guard<std::mutex> lock(mutex_);
        name_ = NameState::Refused;
        changed_.notify_all();
    };

    // A connection of its own: the item's process may share the default one, and this one's
    // calls and signals are served by this thread.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // The message bus flag makes GLib introduce itself to the bus and receive a unique name,
    // without which names and signals do not work. A missing address is handled like a failed
    // connection.
    GDBusConnection* bus =
        address == nullptr
            ? nullptr
            : g_dbus_connection_new_for_address_sync(
                  address,
                  GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, nullptr);
    g_free(address);
    if (bus == nullptr) {
        give_up();
        g_main_context_pop_thread_default(context_);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, since items() reads it from the test's thread.
        bus_ = bus;
    }
    const unsigned filter_id = g_dbus_connection_add_filter(bus, filter, this, nullptr);

    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
            static_cast<PanelWatcher*>(self)->on_call(invocation, method, parameters);
        },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
           GError**, gpointer self) { return static_cast<PanelWatcher*>(self)->on_get(property); },
        nullptr,
        {}};
    // Exported before the name is requested, so an item that sees the name can register at once.
    object_ = g_dbus_connection_register_object(bus, kWatcherPath, node->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    // The registration holds its own reference to the interface description.
    g_dbus_node_info_unref(node);

    // A name held by somebody else leads to the second callback, so the constructor returns with
    // owns_name() false. Both callbacks are dispatched by the loop below, not from within this
    // call.
    owner_ = g_bus_own_name_on_connection(
        bus, kWatcherName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer data) {
            auto* self = static_cast<PanelWatcher*>(data);
            const std::lock_guard<std::mutex> lock(self->mutex_);
            self->name_ = NameState::Owned;
            self->changed_.notify_all();
        },
        [](GDBusConnection*, const gchar*, gpointer data) {
            auto* self = static_cast<PanelWatcher*>(data);
            const std::lock_guard<std::mutex> lock(self->mutex_);
            self->name_ = NameState::Refused;
            self->changed_.notify_all();
        },
        this, nullptr);

    g_main_loop_run(loop_);

    // From here the setup is undone while the connection is still open. The watches and the
    // exported object carry this as their data, so they have to go before the watcher does.
    g_bus_unown_name(owner_);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const Registered& item : items_) {
            g_bus_unwatch_name(item.vanish_watch);
            g_dbus_connection_signal_unsubscribe(bus, item.subscription);
        }
        items_.clear();
    }
    g_dbus_connection_unregister_object(bus, object_);
    g_dbus_connection_remove_filter(bus, filter_id);
    // Closing hands the name back at once, so items see their host go now.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    // Let what the unwatching and closing queued run before the context is dropped.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // From now on items() returns an empty list. PanelItems given out earlier hold references
        // of their own, so the unref below does not pull the connection from under them.
        bus_ = nullptr;
    }
    g_object_unref(bus);
    g_main_context_pop_thread_default(context_);
}

void PanelWatcher::on_call(GDBusMethodInvocation* invocation, const gchar* method,
                           GVariant* parameters) {
    const std::string name = method;
    // Accepted without being recorded, as on_get() reports a host in any case.
    if (name == "RegisterStatusNotifierHost") {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    // RegisterStatusNotifierItem: the argument is an object path on the caller's connection, or
    // a bus name whose item is at the default path.
    const char* argument = nullptr;
    g_variant_get(parameters, "(&s)", &argument);
    const std::string sender = g_dbus_method_invocation_get_sender(invocation);
    Registered item;
    // Signals carry the unique name of their sender, even from an item that registered under a
    // well-known name, so filter() needs this besides service.
    item.sender = sender;
    // If ":1.7" registers "/tray/a", the service is ":1.7", the path "/tray/a" and the id
    // ":1.7/tray/a". If it registers "org.example.Item", that is the service and the id is
    // "org.example.Item/StatusNotifierItem".
    if (argument[0] == '/') {
        item.service = sender;
        item.path = argument;
    } else {
        item.service = argument;
        item.path = kDefaultItemPath;
    }
    GDBusConnection* bus = g_dbus_method_invocation_get_connection(invocation);
    const std::string id = item.service + item.path;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Registering the same service and path again adds no second entry, watch or subscription,
        // but is still replied to and announced.
        const bool known = std::any_of(items_.begin(), items_.end(), [&](const Registered& r) {
            return r.service == item.service && r.path == item.path;
        });
        if (!known) {
            // Its signals reach this connection, where the filter records them.
            item.subscription = g_dbus_connection_signal_subscribe(
                bus, sender.c_str(), nullptr, nullptr, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                   GVariant*, gpointer) {},
                nullptr, nullptr);
            // GLib reports a vanished name later, through the loop, so forget() cannot run while
            // the lock is held here. It also reports a name that has no owner to begin with, and
            // such an item is soon dropped again.
            item.vanish_watch = g_bus_watch_name_on_connection(
                bus, item.service.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                [](GDBusConnection*, const gchar* gone, gpointer self) {
                    static_cast<PanelWatcher*>(self)->forget(gone);
                },
                this, nullptr);
            // Stored after both ids are filled in, as forget() and serve() need them to undo the
            // watch and the subscription.
            items_.push_back(item);
        }
        changed_.notify_all();
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
    g_dbus_connection_emit_signal(bus, nullptr, kWatcherPath, kWatcherName,
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", id.c_str()),
                                  nullptr);
}

// The two fixed properties are answered first; what remains is RegisteredStatusNotifierItems,
// built from the same service and path ids that the signals carry.
GVariant* PanelWatcher::on_get(const gchar* property) {
    const std::string name = property;
    if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (name == "ProtocolVersion") return g_variant_new_int32(0);
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Registered& item : items_) {
        g_variant_builder_add(&list, "s", (item.service + item.path).c_str());
    }
    return g_variant_builder_end(&list);
}

// Drops every item of this service, as one name may have registered several paths. Each has its
// own watch, and the first to fire clears them together.
void PanelWatcher::forget(const std::string& service) {
    std::vector<std::string> gone;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto end = std::remove_if(items_.begin(), items_.end(), [&](const Registered& r) {
            if (r.service != service) return false;
            g_bus_unwatch_name(r.vanish_watch);
            g_dbus_connection_signal_unsubscribe(bus_, r.subscription);
            gone.push_back(r.service + r.path);
            return true;
        });
        items_.erase(end, items_.end());
        changed_.notify_all();
    }
    // Sent after the lock is released. Reading bus_ without it is fine here, because this runs on
    // the watcher's thread, which alone changes it.
    for (const std::string& id : gone) {
        g_dbus_connection_emit_signal(bus_, nullptr, kWatcherPath, kWatcherName,
                                      "StatusNotifierItemUnregistered",
                                      g_variant_new("(s)", id.c_str()), nullptr);
    }
}

// Runs on the connection's worker thread, in the order messages arrive.
GDBusMessage* PanelWatcher::filter(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                   gpointer data) {
    // The filter also sees outgoing messages, replies and calls, which are passed on untouched.
    // Returning null instead would drop the message.
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) {
        return message;
    }
    auto* self = static_cast<PanelWatcher*>(data);
    const char* sender = g_dbus_message_get_sender(message);
    // The connection's worker waits here for the lock. Code that holds mutex_ must therefore not
    // make a blocking call on this connection: the reply would have to come through this same
    // thread.
    const std::lock_guard<std::mutex> lock(self->mutex_);
    // Leaves out the bus's own signals and those of senders that have not registered, including
    // what an item sent before its registration was handled.
    const bool from_item =
        sender != nullptr && std::any_of(self->items_.begin(), self->items_.end(),
                                         [&](const Registered& r) { return r.sender == sender; });
    if (from_item) {
        // A header field may be null, from which a std::string must not be built.
        const auto text = [](const char* value) { return std::string(value ? value : ""); };
        self->signals_.push_back({sender, text(g_dbus_message_get_path(message)),
                                  text(g_dbus_message_get_interface(message)),
                                  text(g_dbus_message_get_member(message))});
    }
    return message;
}
