#include "portal_shortcuts.h"

#include <optional>
#include <utility>

#include "portal_shortcut_list.h"

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
constexpr const char* kRegistryInterface = "org.freedesktop.host.portal.Registry";

// Some desktops name their store of keys after this token: it stays the same from run to run.
constexpr const char* kSessionToken = "wbtimer";

// A method call that gets no answer in this time is taken as no portal.
constexpr int kCallTimeoutMs = 5000;
// Creating a session involves no person; binding may wait for one to confirm in a dialog.
constexpr guint kSessionAnswerSeconds = 15;
constexpr guint kBindAnswerSeconds = 300;

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// Request and session paths put the caller's unique name in them: ":1.42" becomes "1_42".
std::string sender_element(GDBusConnection* bus) {
    std::string name = g_dbus_connection_get_unique_name(bus);
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

bool has_remote_error(const GError* error, const char* name) {
    gchar* remote = g_dbus_error_get_remote_error(error);
    const bool same = remote != nullptr && g_strcmp0(remote, name) == 0;
    g_free(remote);
    return same;
}

// The portal's own words are kept as the reason, without GDBus's "GDBus.Error:..." prefix.
std::string message_of(const GError* error) {
    Error copy(g_error_copy(error));
    g_dbus_error_strip_remote_error(copy.get());
    return copy->message;
}

PortalOutcome outcome_of_error(const GError* error) {
    for (const char* name :
         {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
          "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownInterface",
          "org.freedesktop.DBus.Error.UnknownObject"}) {
        if (has_remote_error(error, name)) return PortalOutcome::Unavailable;
    }
    for (const char* name :
         {"org.freedesktop.portal.Error.NotAllowed", "org.freedesktop.DBus.Error.AccessDenied"}) {
        if (has_remote_error(error, name)) return PortalOutcome::Refused;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return PortalOutcome::Unavailable;
    return PortalOutcome::Failed;
}

GVariant* shortcuts_variant(const std::vector<PortalShortcut>& shortcuts) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& shortcut : shortcuts) {
        GVariantBuilder details;
        g_variant_builder_init(&details, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&details, "{sv}", "description",
                              g_variant_new_string(shortcut.description.c_str()));
        g_variant_builder_add(&details, "{sv}", "preferred_trigger",
                              g_variant_new_string(shortcut.preferred_trigger.c_str()));
        g_variant_builder_add(&list, "(sa{sv})", shortcut.id.c_str(), &details);
    }
    return g_variant_builder_end(&list);
}

// The shortcuts listed in a response that are ours, in our order; nothing when the response
// has no list.
std::optional<std::vector<PortalBinding>> listed_bindings(
    GVariant* results, const std::vector<PortalShortcut>& offered) {
    Variant list(g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
    if (!list) return std::nullopt;
    std::vector<PortalBinding> bindings;
    for (const auto& shortcut : offered) {
        GVariantIter iter;
        g_variant_iter_init(&iter, list.get());
        const gchar* id = nullptr;
        GVariant* details = nullptr;
        while (g_variant_iter_loop(&iter, "(&s@a{sv})", &id, &details)) {
            if (shortcut.id != id) continue;
            const gchar* trigger = "";
            g_variant_lookup(details, "trigger_description", "&s", &trigger);
            bindings.push_back({shortcut.action, trigger});
        }
    }
    return bindings;
}

}  // namespace

struct PortalShortcuts::Impl : std::enable_shared_from_this<Impl> {
    using Step = std::function<void(Impl&)>;
    using CallDone = std::function<void(Impl&, GVariant* reply, const GError* error)>;
    using ResponseDone = std::function<void(Impl&, guint32 code, GVariant* results)>;

    GDBusConnection* bus = nullptr;  // our own reference
    ActionCallback on_action;
    ResultCallback on_result;
    GCancellable* cancellable = g_cancellable_new();
    bool shut_down = false;
    bool registration_sent = false;
    std::string token_prefix;
    unsigned token_count = 0;

    // Each bind starts a generation; answers that belong to an earlier one are dropped. A bind
    // asked for while one is under way waits for it, so that sessions never overlap.
    unsigned generation = 0;
    bool busy = false;
    std::optional<unsigned> queued;
    std::optional<unsigned> modifiers;
    std::vector<PortalShortcut> offered;
    std::string session_handle;  // empty when no session is open
    bool bound = false;
    std::vector<PortalBinding> bindings;

    // The one request waiting for its Response signal.
    unsigned request_serial = 0;
    guint response_subscription = 0;
    guint response_timeout = 0;
    std::string response_path;
    bool awaiting_session = false;  // the request waiting is CreateSession
    ResponseDone on_response;

    guint activated_subscription = 0;
    guint closed_subscription = 0;
    guint owner_subscription = 0;

    // What every callback from GLib carries: it finds the object only while it lives, and
    // only for the generation that asked.
    struct Ticket {
        std::weak_ptr<Impl> impl;
        std::optional<unsigned> generation;  // none: valid for any generation
        std::shared_ptr<Impl> claim() const {
            auto self = impl.lock();
            if (!self || self->shut_down) return nullptr;
            if (generation && *generation != self->generation) return nullptr;
            return self;
        }
    };
    struct PendingCall {
        Ticket ticket;
        CallDone done;
    };

    Ticket ticket(bool this_generation = true) {
        return {weak_from_this(),
                this_generation ? std::optional<unsigned>(generation) : std::nullopt};
    }

    static void free_ticket(gpointer data) { delete static_cast<Ticket*>(data); }

    void start() {
        if (bus == nullptr) return;
        token_prefix = "wbtimer_" + std::to_string(g_random_int());
        activated_subscription = g_dbus_connection_signal_subscribe(
            bus, kPortalName, kShortcutsInterface, "Activated", kPortalPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &Impl::activated, new Ticket(ticket(false)), &free_ticket);
        owner_subscription = g_dbus_connection_signal_subscribe(
            bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::owner_changed,
            new Ticket(ticket(false)), &free_ticket);
    }

    void shutdown() {
        shut_down = true;
        ++generation;
        g_cancellable_cancel(cancellable);
        if (awaiting_session) close_session_when_created(bus, response_path);
        stop_waiting();
        for (guint* id : {&activated_subscription, &closed_subscription, &owner_subscription}) {
            if (*id != 0) g_dbus_connection_signal_unsubscribe(bus, *id);
            *id = 0;
        }
        close_session_now();
    }

    ~Impl() {
        g_object_unref(cancellable);
        if (bus != nullptr) g_object_unref(bus);
    }

    // --- calls, requests and their answers ---

    void call(const char* path, const char* interface, const char* method, GVariant* parameters,
              const GVariantType* reply_type, Ticket for_ticket, CallDone done) {
        g_dbus_connection_call(bus, kPortalName, path, interface, method, parameters, reply_type,
                               G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable,
                               &Impl::call_finished,
                               new PendingCall{std::move(for_ticket), std::move(done)});
    }

    static void call_finished(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
        GError* raw_error = nullptr;
        Variant reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw_error));
        Error error(raw_error);
        if (auto self = pending->ticket.claim()) pending->done(*self, reply.get(), error.get());
    }

    std::string next_token() { return token_prefix + "_" + std::to_string(++token_count); }

    std::string request_path(const std::string& token) const {
        return std::string(kPortalPath) + "/request/" + sender_element(bus) + "/" + token;
    }

    // Calls a method that answers through a Request object's Response signal. The signal is
    // watched before the call, on the path the portal will use, since the answer may come
    // before the call returns.
    void request(const char* method, GVariant* parameters, const std::string& token,
                 guint answer_seconds, ResponseDone done) {
        stop_waiting();
        const unsigned serial = ++request_serial;
        on_response = std::move(done);
        const std::string expected = request_path(token);
        watch_response(expected);
        response_timeout = g_timeout_add_seconds_full(G_PRIORITY_DEFAULT, answer_seconds,
                                                      &Impl::response_timed_out,
                                                      new Ticket(ticket()), &free_ticket);
        call(kPortalPath, kShortcutsInterface, method, parameters, G_VARIANT_TYPE("(o)"), ticket(),
             [serial, expected, method](Impl& self, GVariant* reply, const GError* error) {
                 if (self.request_serial != serial || !self.on_response) return;
                 if (error != nullptr) {
                     self.stop_waiting();
                     self.finish(outcome_of_error(error),
                                 std::string(method) + ": " + message_of(error));
                     return;
                 }
                 const gchar* handle = nullptr;
                 g_variant_get(reply, "(&o)", &handle);
                 // Portals older than the handle_token rule choose the path themselves.
                 if (expected != handle) self.watch_response(handle);
             });
    }

    void watch_response(const std::string& path) {
        response_path = path;
        if (response_subscription != 0)
            g_dbus_connection_signal_unsubscribe(bus, response_subscription);
        response_subscription = g_dbus_connection_signal_subscribe(
            bus, kPortalName, kRequestInterface, "Response", path.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &Impl::response_arrived, new Ticket(ticket()), &free_ticket);
    }

    void stop_waiting() {
        if (response_subscription != 0)
            g_dbus_connection_signal_unsubscribe(bus, response_subscription);
        response_subscription = 0;
        if (response_timeout != 0) g_source_remove(response_timeout);
        response_timeout = 0;
        response_path.clear();
        awaiting_session = false;
        on_response = nullptr;
    }

    // A session the portal is still creating when the object goes would keep its keys for as
    // long as the connection lives: it is closed when the portal's answer comes.
    static void close_session_when_created(GDBusConnection* bus, const std::string& request) {
        struct Watch {
            GDBusConnection* bus;
            guint subscription = 0;
            guint timeout = 0;
            void end() {
                g_dbus_connection_signal_unsubscribe(bus, subscription);
                if (timeout != 0) g_source_remove(timeout);
                g_object_unref(bus);
                delete this;
            }
        };
        auto* watch = new Watch{G_DBUS_CONNECTION(g_object_ref(bus))};
        watch->subscription = g_dbus_connection_signal_subscribe(
            bus, kPortalName, kRequestInterface, "Response", request.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection* connection, const gchar*, const gchar*, const gchar*, const gchar*,
               GVariant* parameters, gpointer data) {
                guint32 code = 2;
                GVariant* results = nullptr;
                const gchar* handle = nullptr;
                if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
                    g_variant_get(parameters, "(u@a{sv})", &code, &results);
                    if (code == 0 && g_variant_lookup(results, "session_handle", "&s", &handle)) {
                        g_dbus_connection_call(connection, kPortalName, handle, kSessionInterface,
                                               "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                               kCallTimeoutMs, nullptr, nullptr, nullptr);
                    }
                    g_variant_unref(results);
                }
                static_cast<Watch*>(data)->end();
            },
            watch, nullptr);
        watch->timeout = g_timeout_add_seconds(
            kSessionAnswerSeconds,
            [](gpointer data) -> gboolean {
                auto* watch = static_cast<Watch*>(data);
                watch->timeout = 0;  // ends with the return below
                watch->end();
                return G_SOURCE_REMOVE;
            },
            watch);
    }

    static void response_arrived(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar*, GVariant* parameters, gpointer data) {
        auto self = static_cast<Ticket*>(data)->claim();
        if (!self || !self->on_response) return;
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &results);
        Variant owned(results);
        ResponseDone done = std::move(self->on_response);
        self->stop_waiting();
        done(*self, code, results);
    }

    static gboolean response_timed_out(gpointer data) {
        auto self = static_cast<Ticket*>(data)->claim();
        if (self) {
            self->response_timeout = 0;  // this source ends with the return below
            if (self->awaiting_session) close_session_when_created(self->bus, self->response_path);
            self->stop_waiting();
            self->finish(PortalOutcome::Failed, "the desktop portal did not answer in time");
        }
        return G_SOURCE_REMOVE;
    }

    // --- the steps of a bind ---

    void begin(unsigned new_modifiers) {
        ++generation;
        stop_waiting();
        modifiers = new_modifiers;
        offered = portal_shortcut_list(new_modifiers);
        bound = false;
        bindings.clear();
        if (bus == nullptr) {
            report_later(PortalOutcome::Unavailable, "no session bus");
            return;
        }
        busy = true;
        close_session([](Impl& self) {
            self.ensure_registered(self.ticket(), [](Impl& self) {
                self.check_offered(self.ticket(),
                                   [](Impl& self, bool offered, const std::string& why) {
                                       if (!offered) {
                                           self.finish(PortalOutcome::Unavailable, why);
                                           return;
                                       }
                                       self.create_session();
                                   });
            });
        });
    }

    // Closes the open session and waits for the portal to confirm, so that a new session
    // under the same token does not meet the old one.
    void close_session(Step next) {
        if (session_handle.empty()) {
            next(*this);
            return;
        }
        const std::string path = forget_session();
        call(path.c_str(), kSessionInterface, "Close", nullptr, nullptr, ticket(),
             [next](Impl& self, GVariant*, const GError*) { next(self); });
    }

    // Closes the open session without waiting for an answer.
    void close_session_now() {
        if (session_handle.empty() || bus == nullptr) return;
        const std::string path = forget_session();
        g_dbus_connection_call(bus, kPortalName, path.c_str(), kSessionInterface, "Close", nullptr,
                               nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr,
                               nullptr);
    }

    std::string forget_session() {
        if (closed_subscription != 0)
            g_dbus_connection_signal_unsubscribe(bus, closed_subscription);
        closed_subscription = 0;
        bound = false;
        return std::exchange(session_handle, "");
    }

    // Portals that know the registry want a host application's id before any other call;
    // older ones have no such interface, and a refusal leaves the id the portal found itself.
    void ensure_registered(Ticket for_ticket, Step next) {
        if (registration_sent) {
            next(*this);
            return;
        }
        registration_sent = true;
        call(kPortalPath, kRegistryInterface, "Register",
             g_variant_new("(sa{sv})", kApplicationId, nullptr), nullptr, std::move(for_ticket),
             [next](Impl& self, GVariant*, const GError*) { next(self); });
    }

    void check_offered(Ticket for_ticket,
                       std::function<void(Impl&, bool, const std::string&)> done) {
        call(kPortalPath, "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", kShortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
             std::move(for_ticket), [done](Impl& self, GVariant*, const GError* error) {
                 if (error == nullptr) {
                     done(self, true, "");
                 } else {
                     done(self, false, "no GlobalShortcuts portal: " + message_of(error));
                 }
             });
    }

    void create_session() {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        const std::string token = next_token();
        g_variant_builder_add(&options, "{sv}", "handle_token",
                              g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(kSessionToken));
        // Some desktops take the shortcuts only here, at the session's creation.
        g_variant_builder_add(&options, "{sv}", "shortcuts", shortcuts_variant(offered));
        request("CreateSession", g_variant_new("(a{sv})", &options), token, kSessionAnswerSeconds,
                [](Impl& self, guint32 code, GVariant* results) {
                    if (code != 0) {
                        self.finish(code == 1 ? PortalOutcome::Refused : PortalOutcome::Failed,
                                    "the desktop did not open a session");
                        return;
                    }
                    self.session_opened(results);
                });
        awaiting_session = true;
    }

    void session_opened(GVariant* results) {
        const gchar* handle = nullptr;
        if (!g_variant_lookup(results, "session_handle", "&s", &handle) &&
            !g_variant_lookup(results, "session_handle", "&o", &handle)) {
            finish(PortalOutcome::Failed, "the desktop opened a session without a handle");
            return;
        }
        session_handle = handle;
        closed_subscription = g_dbus_connection_signal_subscribe(
            bus, kPortalName, kSessionInterface, "Closed", handle, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &Impl::session_closed, new Ticket(ticket()), &free_ticket);
        // A desktop that took every shortcut with the session is done: asking it to bind
        // again would only open its shortcut settings.
        const auto listed = listed_bindings(results, offered);
        if (listed && listed->size() == offered.size()) {
            succeed(*listed);
            return;
        }
        bind_shortcuts();
    }

    void bind_shortcuts() {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        const std::string token = next_token();
        g_variant_builder_add(&options, "{sv}", "handle_token",
                              g_variant_new_string(token.c_str()));
        request("BindShortcuts",
                g_variant_new("(o@a(sa{sv})sa{sv})", session_handle.c_str(),
                              shortcuts_variant(offered), "", &options),
                token, kBindAnswerSeconds, [](Impl& self, guint32 code, GVariant* results) {
                    if (code == 1) {
                        self.finish(PortalOutcome::Refused, "the shortcuts were declined");
                        return;
                    }
                    if (code != 0) {
                        self.finish(PortalOutcome::Failed, "the desktop could not bind the keys");
                        return;
                    }
                    const auto listed = listed_bindings(results, self.offered);
                    if (listed && listed->empty()) {
                        self.finish(PortalOutcome::Refused, "the desktop bound none of the keys");
                        return;
                    }
                    self.succeed(listed.value_or(std::vector<PortalBinding>{}));
                });
    }

    // --- outcomes ---

    void succeed(std::vector<PortalBinding> listed) {
        bound = true;
        bindings = std::move(listed);
        busy = false;
        if (queued) {
            const unsigned next = *std::exchange(queued, std::nullopt);
            if (next != modifiers) {
                begin(next);
                return;
            }
        }
        on_result(PortalResult{PortalOutcome::Bound, "", bindings});
    }

    // Ends the bind under way without success. An open session is closed, so that no key of it
    // stays active while the owner falls back to other grabs.
    void finish(PortalOutcome outcome, const std::string& reason) {
        ++generation;
        stop_waiting();
        busy = false;
        if (queued) {
            // The waiting bind closes the session itself, and waits for that.
            begin(*std::exchange(queued, std::nullopt));
            return;
        }
        close_session_now();
        on_result(PortalResult{outcome, reason, {}});
    }

    void report_later(PortalOutcome outcome, std::string reason) {
        struct Later {
            Ticket ticket;
            PortalResult result;
        };
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                const auto* later = static_cast<Later*>(data);
                if (auto self = later->ticket.claim()) self->on_result(later->result);
                return G_SOURCE_REMOVE;
            },
            new Later{ticket(), PortalResult{outcome, std::move(reason), bindings}},
            [](gpointer data) { delete static_cast<Later*>(data); });
    }

    // --- signals ---

    static void activated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant* parameters, gpointer data) {
        auto self = static_cast<Ticket*>(data)->claim();
        if (!self || self->session_handle.empty()) return;
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
        const gchar* session = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
        // Every client on the bus hears every session's presses.
        if (self->session_handle != session) return;
        if (const auto action = portal_shortcut_action(self->offered, id)) self->on_action(*action);
    }

    static void session_closed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant*, gpointer data) {
        if (auto self = static_cast<Ticket*>(data)->claim())
            self->lose("the desktop ended the session");
    }

    static void owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer data) {
        auto self = static_cast<Ticket*>(data)->claim();
        if (!self) return;
        // The portal that held the session has gone, whether or not another took its place.
        const gchar* old_owner = "";
        g_variant_get(parameters, "(&s&s&s)", nullptr, &old_owner, nullptr);
        if (old_owner[0] != '\0' && !self->session_handle.empty()) {
            self->lose("the desktop portal stopped");
        }
    }

    // The session went away on the desktop's side: its keys are gone.
    void lose(const std::string& reason) {
        forget_session();
        finish(PortalOutcome::Failed, reason);
    }
};

PortalShortcuts::PortalShortcuts(GDBusConnection* bus, ActionCallback on_action,
                                 ResultCallback on_result)
    : impl_(std::make_shared<Impl>()) {
    impl_->bus = bus != nullptr ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr;
    impl_->on_action = std::move(on_action);
    impl_->on_result = std::move(on_result);
    impl_->start();
}

PortalShortcuts::~PortalShortcuts() { impl_->shutdown(); }

void PortalShortcuts::probe(ProbeCallback done) {
    if (impl_->bus == nullptr) {
        struct Later {
            Impl::Ticket ticket;
            ProbeCallback done;
        };
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                const auto* later = static_cast<Later*>(data);
                if (later->ticket.claim()) later->done(false);
                return G_SOURCE_REMOVE;
            },
            new Later{impl_->ticket(false), std::move(done)},
            [](gpointer data) { delete static_cast<Later*>(data); });
        return;
    }
    // Answers belong to no generation: a bind() in between does not swallow them.
    impl_->ensure_registered(impl_->ticket(false), [done](Impl& self) {
        self.check_offered(self.ticket(false),
                           [done](Impl&, bool offered, const std::string&) { done(offered); });
    });
}

void PortalShortcuts::bind(unsigned modifiers) {
    if (impl_->busy) {
        impl_->queued = modifiers;
        return;
    }
    if (impl_->bound && impl_->modifiers == modifiers && !impl_->session_handle.empty()) {
        impl_->report_later(PortalOutcome::Bound, "");
        return;
    }
    impl_->begin(modifiers);
}

bool PortalShortcuts::is_bound() const { return impl_->bound; }
