/*
 * Carries portal calls over D-Bus without blocking. A request subscribes to its Response signal,
 * sends the method call and ends through one function, whether by signal, call error or timeout;
 * that function stops the other ways before it hands the answer on. Callbacks that can outlive
 * their owner share a cancellable with it, which the owner cancels to silence them. An open
 * session is closed by a call whose reply is ignored, and one whose creation was given up is left
 * to a watcher that deletes itself.
 */
#include "portal_request.h"

#include <utility>

namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";

// Request paths put the caller's unique name in them: ":1.42" becomes "1_42".
std::string sender_element(GDBusConnection* bus) {
    std::string name = g_dbus_connection_get_unique_name(bus);
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

// For the name ":1.42" and the token "t1" this gives
// /org/freedesktop/portal/desktop/request/1_42/t1.
std::string request_path(GDBusConnection* bus, const std::string& token) {
    return std::string(portal::kObjectPath) + "/request/" + sender_element(bus) + "/" + token;
}

// The method's parameters: its leading arguments, then its options with the handle token first.
GVariant* parameters_with_token(GVariant* arguments, GVariant* options, const std::string& token) {
    // Both are held until the function returns; the builders take their own references to the
    // children.
    const glib::Variant leading = glib::sink(arguments);
    const glib::Variant given = glib::sink(options);
    GVariantBuilder with_token;
    g_variant_builder_init(&with_token, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&with_token, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    if (given) {
        GVariantIter iter;
        g_variant_iter_init(&iter, given.get());
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // The loop call frees the previous value on each turn, so value must not be kept, and
        // leaving the loop early would leak it. A handle_token among the given options is skipped:
        // a second entry could contradict the path being watched.
        while (g_variant_iter_loop(&iter, "{&sv}", &key, &value)) {
            if (g_strcmp0(key, "handle_token") != 0)
                g_variant_builder_add(&with_token, "{sv}", key, value);
        }
    }
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE_TUPLE);
    if (leading) {
        GVariantIter iter;
        g_variant_iter_init(&iter, leading.get());
        // Each child comes as a new reference, which argument releases at the end of the turn.
        while (GVariant* next = g_variant_iter_next_value(&iter)) {
            const glib::Variant argument(next);
            g_variant_builder_add_value(&all, argument.get());
        }
    }
    g_variant_builder_add_value(&all, g_variant_builder_end(&with_token));
    // The result is floating, and the D-Bus call it is passed to consumes it.
    return g_variant_builder_end(&all);
}

// Sends Close and forgets about it.
void close_session(GDBusConnection* bus, const std::string& handle) {
    // With no callback, an error for a session that has already ended goes unnoticed.
    g_dbus_connection_call(bus, portal::kBusName, handle.c_str(), kSessionInterface, "Close",
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, portal::kCallTimeoutMs,
                           nullptr, nullptr, nullptr);
}

// A session the portal is still creating for a client that no longer waits would keep its keys
// for as long as the connection lives: this closes it when the portal's answer comes, or gives up
// after the time a session may take. It owns itself.
class SessionCloser {
public:
    static void start(GDBusConnection* bus, const std::string& request, guint seconds) {
        // No pointer is kept: whichever of responded and expired runs first deletes the object.
        new SessionCloser(bus, request, seconds);
    }

private:
    SessionCloser(GDBusConnection* bus, const std::string& request, guint seconds)
        : bus_(glib::ref(bus)),
          response_(bus, portal::kBusName, kRequestInterface, "Response", request.c_str(), nullptr,
                    &SessionCloser::responded, this),
          timeout_(glib::timeout_seconds(seconds, &SessionCloser::expired, this)) {}

    static void responded(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant* parameters, gpointer data) {
        // Taking ownership first deletes the watcher on every way out, a malformed answer
        // included.
        const std::unique_ptr<SessionCloser> self(static_cast<SessionCloser*>(data));
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        guint32 code = 2;
        GVariant* raw_results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &raw_results);
        const glib::Variant results(raw_results);
        // Any code but 0 means that no session was created, so there is nothing to close.
        if (code != 0) return;
        if (const auto handle = portal::session_handle_of(results.get()))
            close_session(self->bus_.get(), *handle);
    }

    static gboolean expired(gpointer data) {
        delete static_cast<SessionCloser*>(data);
        return G_SOURCE_REMOVE;
    }

    // Declared first so that it is destroyed last, after the subscription and the timer.
    glib::Object<GDBusConnection> bus_;
    glib::SignalSubscription response_;
    glib::Source timeout_;
};

// What a call's answer needs: whether it is still wanted, and what to do with it.
struct PendingCall {
    // A reference of its own, so the flag can still be read once PortalCalls is gone or has moved
    // on to a new cancellable.
    glib::Object<GCancellable> cancellable;
    PortalCalls::Done done;
};

struct PendingSoon {
    glib::Object<GCancellable> cancellable;
    std::function<void()> done;
};

}  // namespace

// A lookup fails when the type differs, so the string form is tried first and the object path
// next. The pointer found belongs to results, hence the copy.
std::optional<std::string> portal::session_handle_of(GVariant* results) {
    const gchar* handle = nullptr;
    if (g_variant_lookup(results, "session_handle", "&s", &handle) ||
        g_variant_lookup(results, "session_handle", "&o", &handle)) {
        return std::string(handle);
    }
    return std::nullopt;
}

// --- PortalCalls ---

PortalCalls::PortalCalls(GDBusConnection* bus)
    : bus_(glib::ref(bus)), cancellable_(g_cancellable_new()) {}

// Cancelling drops the answer but cannot recall a message already sent: the portal may still carry
// out the call.
PortalCalls::~PortalCalls() { g_cancellable_cancel(cancellable_.get()); }

void PortalCalls::call(const char* path, const char* interface, const char* method,
                       GVariant* parameters, const GVariantType* reply_type, Done done) {
    // The callback owns what it needs: this object may be gone by the time it runs.
    g_dbus_connection_call(
        bus_.get(), portal::kBusName, path, interface, method, parameters, reply_type,
        G_DBUS_CALL_FLAGS_NONE, portal::kCallTimeoutMs, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Owns the struct on every path and keeps done alive while it runs, even if done
            // destroys the PortalCalls.
            const std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
            glib::Error error;
            const glib::Variant reply(
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, glib::out(error)));
            // The flag is checked before done because a cancelled call also arrives here as an
            // error, which done must not see.
            if (g_cancellable_is_cancelled(pending->cancellable.get())) return;
            pending->done(reply.get(), error.get());
        },
        new PendingCall{glib::ref(cancellable_.get()), std::move(done)});
}

// The default priority puts this level with ordinary events instead of behind them, as an idle
// source would normally be. The struct is freed by the destroy notify after the callback has
// returned, so done may destroy the owner.
void PortalCalls::soon(std::function<void()> done) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            const auto* pending = static_cast<PendingSoon*>(data);
            if (!g_cancellable_is_cancelled(pending->cancellable.get())) pending->done();
            return G_SOURCE_REMOVE;
        },
        new PendingSoon{glib::ref(cancellable_.get()), std::move(done)},
        [](gpointer data) { delete static_cast<PendingSoon*>(data); });
}

// A cancelled cancellable would silence later calls too, so they get a fresh one; calls under way
// keep their reference to the old one.
void PortalCalls::drop_answers() {
    g_cancellable_cancel(cancellable_.get());
    cancellable_.reset(g_cancellable_new());
}

// --- PortalRequest ---

PortalRequest::PortalRequest(GDBusConnection* bus, Call call, Done done)
    : bus_(glib::ref(bus)),
      answer_seconds_(call.answer_seconds),
      opens_session_(call.opens_session),
      done_(std::move(done)),
      calls_(bus) {
    watch(request_path(bus, call.token));
    timeout_ = glib::timeout_seconds(call.answer_seconds, &PortalRequest::timed_out, this);
    // Capturing this is sound because calls_ is a member: its destruction cancels the answer
    // before the lambda could run on a dead request.
    calls_.call(portal::kObjectPath, call.interface, call.method,
                parameters_with_token(call.arguments, call.options, call.token),
                G_VARIANT_TYPE("(o)"),
                [this](GVariant* reply, const GError* error) { call_returned(reply, error); });
}

PortalRequest::~PortalRequest() {
    // After end() waiting_ is false, so a request that was answered or timed out starts no watcher
    // here.
    if (waiting_ && opens_session_) SessionCloser::start(bus_.get(), path_, answer_seconds_);
}

void PortalRequest::watch(const std::string& path) {
    path_ = path;
    response_ =
        glib::SignalSubscription(bus_.get(), portal::kBusName, kRequestInterface, "Response",
                                 path.c_str(), nullptr, &PortalRequest::responded, this);
}

// A successful reply does not end the request; it just names the Request object, and the Response
// or the timer decides. If the Response came first, end() has already dropped this reply.
void PortalRequest::call_returned(GVariant* reply, const GError* error) {
    if (error != nullptr) {
        // The request may be gone when end() returns, so nothing may follow but the return.
        end({PortalAnswer::End::CallError, 2, nullptr, error});
        return;
    }
    const gchar* handle = nullptr;
    // The handle points into reply; watch() copies it.
    g_variant_get(reply, "(&o)", &handle);
    // Portals older than the handle_token rule choose the path themselves.
    if (path_ != handle) watch(handle);
}

void PortalRequest::responded(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer data) {
    // A malformed Response is ignored, and the request goes on waiting until its time runs out.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    guint32 code = 2;
    GVariant* raw_results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &code, &raw_results);
    const glib::Variant results(raw_results);
    // results is released when this function returns, so done must copy what it wants to keep.
    static_cast<PortalRequest*>(data)->end({PortalAnswer::End::Response, code, results.get()});
}

gboolean PortalRequest::timed_out(gpointer data) {
    auto* self = static_cast<PortalRequest*>(data);
    // Must come before end(), whose done may destroy the request along with path_. The destructor
    // then adds no second watcher, as end() clears waiting_.
    if (self->opens_session_)
        SessionCloser::start(self->bus_.get(), self->path_, self->answer_seconds_);
    self->end({PortalAnswer::End::NoAnswer});
    return G_SOURCE_REMOVE;
}

// Everything still under way stops before done runs, since done may destroy the request.
void PortalRequest::end(const PortalAnswer& answer) {
    // Cleared before done runs, so that a request destroyed inside done does not take itself for
    // abandoned.
    waiting_ = false;
    response_.reset();
    timeout_.reset();
    calls_.drop_answers();
    // Moved to a local because done may destroy the request, and a function must not be destroyed
    // while it runs. No member may be touched after the call.
    const Done done = std::move(done_);
    done(answer);
}

// --- PortalSession ---

PortalSession::PortalSession(GDBusConnection* bus, std::string handle,
                             std::function<void()> on_closed)
    : bus_(glib::ref(bus)),
      handle_(std::move(handle)),
      on_closed_(std::move(on_closed)),
      closed_(bus, portal::kBusName, kSessionInterface, "Closed", handle_.c_str(), nullptr,
              &PortalSession::closed, this) {}

// Once close() or forget() has run, or the desktop has ended the session, open_ is false and
// nothing is sent.
PortalSession::~PortalSession() {
    if (open_) close_session(bus_.get(), handle_);
}

void PortalSession::close(PortalCalls& calls, std::function<void()> done) {
    // Stops listening before the call goes out, so that a Closed signal caused by it does not
    // reach on_closed.
    forget();
    // An error counts as an answer as well: done runs either way, unless calls drops its answers
    // first.
    calls.call(handle_.c_str(), kSessionInterface, "Close", nullptr, nullptr,
               [done = std::move(done)](GVariant*, const GError*) { done(); });
}

void PortalSession::forget() {
    open_ = false;
    closed_.reset();
}

void PortalSession::closed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant*, gpointer data) {
    auto* self = static_cast<PortalSession*>(data);
    self->forget();
    // Taken out of the object first, since on_closed may destroy the session that holds it.
    const auto on_closed = std::move(self->on_closed_);
    on_closed();
}
