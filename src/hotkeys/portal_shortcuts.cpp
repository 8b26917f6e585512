#include "portal_shortcuts.h"

#include <optional>
#include <utility>

#include "glib_ptr.h"
#include "portal_request.h"
#include "portal_shortcut_list.h"

namespace {

constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRegistryInterface = "org.freedesktop.host.portal.Registry";

// Some desktops name their store of keys after this token: it stays the same from run to run.
constexpr const char* kSessionToken = "wbtimer";

// Creating a session involves no person; binding may wait for one to confirm in a dialog.
constexpr guint kSessionAnswerSeconds = 15;
constexpr guint kBindAnswerSeconds = 300;

bool has_remote_error(const GError* error, const char* name) {
    const glib::String remote(g_dbus_error_get_remote_error(error));
    return remote && g_strcmp0(remote.get(), name) == 0;
}

// The portal's own words are kept as the reason, without GDBus's "GDBus.Error:..." prefix.
std::string message_of(const GError* error) {
    const glib::Error copy(g_error_copy(error));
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
    const glib::Variant list(
        g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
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

// A bind goes through its steps in this order, each step's answer starting the next one:
//   close_old_session → register_application → check_offered → create_session
//   → session_created → (bind_shortcuts → shortcuts_bound) → succeed
// and any of them may fail() instead. One bind runs at a time; a bind asked for meanwhile waits
// in `queued`, so that sessions never overlap.
struct PortalShortcuts::Impl {
    enum class Step {
        Idle,
        ClosingOldSession,
        Registering,
        CheckingOffered,
        CreatingSession,
        BindingShortcuts,
    };

    Impl(GDBusConnection* connection, ActionCallback action, ResultCallback result,
         const Translator& translator)
        : texts(translator),
          bus(glib::ref(connection)),
          on_action(std::move(action)),
          on_result(std::move(result)),
          token_prefix("wbtimer_" + std::to_string(g_random_int())),
          bind_calls(connection),
          probe_calls(connection) {
        if (!bus) return;
        activated_signal =
            glib::SignalSubscription(connection, portal::kBusName, kShortcutsInterface, "Activated",
                                     portal::kObjectPath, nullptr, &Impl::activated, this);
        owner_signal = glib::SignalSubscription(
            connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", portal::kBusName, &Impl::owner_changed, this);
    }

    const Translator& texts;
    const glib::Object<GDBusConnection> bus;  // null: no session bus
    const ActionCallback on_action;
    const ResultCallback on_result;
    std::function<void()> on_back;
    const std::string token_prefix;
    unsigned token_count = 0;
    bool registration_sent = false;

    Step step = Step::Idle;
    std::optional<unsigned> queued;
    std::optional<unsigned> modifiers;  // of the latest bind
    std::vector<PortalShortcut> offered;
    bool bound = false;
    std::vector<PortalBinding> bindings;

    // Answers for the bind under way, and outcomes not yet reported: dropped when a bind begins
    // or fails. A probe's answers are kept whatever a bind does.
    PortalCalls bind_calls;
    PortalCalls probe_calls;
    std::unique_ptr<PortalRequest> request;  // the bind's request waiting for its Response
    std::unique_ptr<PortalSession> session;  // the open session, also while it binds
    glib::SignalSubscription activated_signal;
    glib::SignalSubscription owner_signal;

    // --- entry points ---

    void bind(unsigned wanted) {
        if (step != Step::Idle) {
            queued = wanted;
            return;
        }
        if (bound && modifiers == wanted && session) {
            report_soon(PortalOutcome::Bound, "");
            return;
        }
        begin(wanted);
    }

    void probe(ProbeCallback done) {
        if (!bus) {
            probe_calls.soon([done] { done(false); });
            return;
        }
        register_then(probe_calls, [this, done] {
            ask_offered(probe_calls, [done](bool offered, const std::string&) { done(offered); });
        });
    }

    // --- the steps of a bind ---

    void begin(unsigned wanted) {
        bind_calls.drop_answers();
        request.reset();
        modifiers = wanted;
        offered = portal_shortcut_list(wanted, texts);
        bound = false;
        bindings.clear();
        if (!bus) {
            report_soon(PortalOutcome::Unavailable, "no session bus");
            return;
        }
        close_old_session();
    }

    // The portal confirms the close before a new session under the same token is asked for, so
    // that the two never meet.
    void close_old_session() {
        step = Step::ClosingOldSession;
        if (!session) {
            register_application();
            return;
        }
        const auto old = std::move(session);
        old->close(bind_calls, [this] { register_application(); });
    }

    void register_application() {
        step = Step::Registering;
        register_then(bind_calls, [this] { check_offered(); });
    }

    void check_offered() {
        step = Step::CheckingOffered;
        ask_offered(bind_calls, [this](bool offered, const std::string& why) {
            if (offered) {
                create_session();
            } else {
                fail(PortalOutcome::Unavailable, why);
            }
        });
    }

    void create_session() {
        step = Step::CreatingSession;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(kSessionToken));
        // Some desktops take the shortcuts only here, at the session's creation.
        g_variant_builder_add(&options, "{sv}", "shortcuts", shortcuts_variant(offered));
        request = std::make_unique<PortalRequest>(
            bus.get(),
            PortalRequest::Call{kShortcutsInterface, "CreateSession", nullptr,
                                g_variant_builder_end(&options), next_token(),
                                kSessionAnswerSeconds, true},
            [this](const PortalAnswer& answer) { session_created(answer); });
    }

    void session_created(const PortalAnswer& answer) {
        if (!fail_unless_answered(answer, "CreateSession")) return;
        if (answer.code != 0) {
            fail(answer.code == 1 ? PortalOutcome::Refused : PortalOutcome::Failed,
                 "the desktop did not open a session");
            return;
        }
        const auto handle = portal::session_handle_of(answer.results);
        if (!handle) {
            fail(PortalOutcome::Failed, "the desktop opened a session without a handle");
            return;
        }
        session = std::make_unique<PortalSession>(
            bus.get(), *handle, [this] { lose("the desktop ended the session"); });
        // A desktop that took every shortcut with the session is done: asking it to bind again
        // would only open its shortcut settings.
        const auto listed = listed_bindings(answer.results, offered);
        if (listed && listed->size() == offered.size()) {
            succeed(*listed);
            return;
        }
        bind_shortcuts();
    }

    void bind_shortcuts() {
        step = Step::BindingShortcuts;
        request = std::make_unique<PortalRequest>(
            bus.get(),
            PortalRequest::Call{kShortcutsInterface, "BindShortcuts",
                                g_variant_new("(o@a(sa{sv})s)", session->handle().c_str(),
                                              shortcuts_variant(offered), ""),
                                nullptr, next_token(), kBindAnswerSeconds},
            [this](const PortalAnswer& answer) { shortcuts_bound(answer); });
    }

    void shortcuts_bound(const PortalAnswer& answer) {
        if (!fail_unless_answered(answer, "BindShortcuts")) return;
        if (answer.code == 1) {
            fail(PortalOutcome::Refused, "the shortcuts were declined");
            return;
        }
        if (answer.code != 0) {
            fail(PortalOutcome::Failed, "the desktop could not bind the keys");
            return;
        }
        const auto listed = listed_bindings(answer.results, offered);
        if (listed && listed->empty()) {
            fail(PortalOutcome::Refused, "the desktop bound none of the keys");
            return;
        }
        succeed(listed.value_or(std::vector<PortalBinding>{}));
    }

    // --- the calls the steps share with a probe ---

    // Portals that know the registry want a host application's id before any other call; older
    // ones have no such interface, and a refusal leaves the id the portal found itself.
    void register_then(PortalCalls& calls, std::function<void()> next) {
        if (registration_sent) {
            next();
            return;
        }
        registration_sent = true;
        calls.call(portal::kObjectPath, kRegistryInterface, "Register",
                   g_variant_new("(sa{sv})", kApplicationId, nullptr), nullptr,
                   [next](GVariant*, const GError*) { next(); });
    }

    void ask_offered(PortalCalls& calls, std::function<void(bool, const std::string&)> done) {
        calls.call(portal::kObjectPath, "org.freedesktop.DBus.Properties", "Get",
                   g_variant_new("(ss)", kShortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
                   [done](GVariant*, const GError* error) {
                       if (error == nullptr) {
                           done(true, "");
                       } else {
                           done(false, "no GlobalShortcuts portal: " + message_of(error));
                       }
                   });
    }

    std::string next_token() { return token_prefix + "_" + std::to_string(++token_count); }

    // --- outcomes ---

    // A request that got no answer from the portal ends the bind; true when it got one.
    bool fail_unless_answered(const PortalAnswer& answer, const char* method) {
        switch (answer.end) {
            case PortalAnswer::End::Response:
                return true;
            case PortalAnswer::End::CallError:
                fail(outcome_of_error(answer.error),
                     std::string(method) + ": " + message_of(answer.error));
                return false;
            case PortalAnswer::End::NoAnswer:
                fail(PortalOutcome::Failed, "the desktop portal did not answer in time");
                return false;
        }
        return false;
    }

    void succeed(std::vector<PortalBinding> listed) {
        request.reset();
        step = Step::Idle;
        bound = true;
        bindings = std::move(listed);
        if (queued) {
            const unsigned next = *std::exchange(queued, std::nullopt);
            if (next != modifiers) {
                begin(next);
                return;
            }
        }
        report(PortalResult{PortalOutcome::Bound, "", bindings});
    }

    // Ends the bind under way without success. An open session is closed, so that no key of it
    // stays active while the owner falls back to other grabs.
    void fail(PortalOutcome outcome, const std::string& reason) {
        bind_calls.drop_answers();
        request.reset();
        step = Step::Idle;
        if (queued) {
            // The waiting bind closes the session itself, and waits for that.
            begin(*std::exchange(queued, std::nullopt));
            return;
        }
        session.reset();
        bound = false;
        report(PortalResult{outcome, reason, {}});
    }

    // The session went away on the desktop's side: its keys are gone. A portal that comes back
    // is a new one, which wants the application's id again.
    void lose(const std::string& reason) {
        session->forget();
        session.reset();
        bound = false;
        registration_sent = false;
        fail(PortalOutcome::Lost, reason);
    }

    // The callbacks may destroy the object that holds this: each runs from a copy, and last.
    void report(const PortalResult& result) {
        const ResultCallback callback = on_result;
        callback(result);
    }

    void report_soon(PortalOutcome outcome, std::string reason) {
        bind_calls.soon([this, result = PortalResult{outcome, std::move(reason), bindings}] {
            report(result);
        });
    }

    // --- signals ---

    static void activated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant* parameters, gpointer data) {
        const auto* self = static_cast<Impl*>(data);
        if (!self->session) return;
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
        const gchar* session = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
        // Every client on the bus hears every session's presses.
        if (self->session->handle() != session) return;
        if (const auto action = portal_shortcut_action(self->offered, id)) {
            const ActionCallback callback = self->on_action;
            callback(*action);
        }
    }

    // The one place that follows the portal's bus name changing hands.
    static void owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const gchar* old_owner = "";
        const gchar* new_owner = "";
        g_variant_get(parameters, "(&s&s&s)", nullptr, &old_owner, &new_owner);
        if (old_owner[0] != '\0') {
            // The portal that held the session, or was answering a bind, has gone, whether or
            // not another took its place.
            if (self->session) {
                self->lose("the desktop portal stopped");
            } else if (self->step != Step::Idle) {
                self->registration_sent = false;
                self->fail(PortalOutcome::Failed, "the desktop portal stopped");
            }
        }
        if (new_owner[0] != '\0' && !self->session && self->step == Step::Idle && self->on_back) {
            self->registration_sent = false;
            const std::function<void()> back = self->on_back;
            back();
        }
    }
};

PortalShortcuts::PortalShortcuts(GDBusConnection* bus, ActionCallback on_action,
                                 ResultCallback on_result, const Translator& texts)
    : impl_(std::make_unique<Impl>(bus, std::move(on_action), std::move(on_result), texts)) {}

// The members end in reverse order: the signals first, so nothing is called back; then the open
// session is closed, a session still being created is closed once it comes, and every answer
// still due is dropped.
PortalShortcuts::~PortalShortcuts() = default;

void PortalShortcuts::probe(ProbeCallback done) { impl_->probe(std::move(done)); }

void PortalShortcuts::bind(unsigned modifiers) { impl_->bind(modifiers); }

bool PortalShortcuts::is_bound() const { return impl_->bound; }

void PortalShortcuts::on_return(std::function<void()> back) { impl_->on_back = std::move(back); }
