// What every interface of the desktop portal (org.freedesktop.portal.Desktop) shares: plain
// method calls, requests that answer later through a Request object's Response signal, and the
// sessions some requests open. Nothing here knows GlobalShortcuts. Everything runs on the
// thread's default main context and nothing waits for the bus; no callback runs after its owner
// is gone, nor from inside a call to it.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "glib_ptr.h"

namespace portal {

constexpr const char* kBusName = "org.freedesktop.portal.Desktop";
constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
// A method call that gets no answer in this time is taken as no portal.
constexpr int kCallTimeoutMs = 5000;

// The session handle in a CreateSession answer; portals differ on whether it is a string or an
// object path.
std::optional<std::string> session_handle_of(GVariant* results);

}  // namespace portal

// Method calls whose answers are dropped together: after drop_answers(), or destruction, no done
// given before runs.
class PortalCalls {
public:
    // reply is null exactly when error is not.
    using Done = std::function<void(GVariant* reply, const GError* error)>;

    // bus may be null when only soon() is used.
    explicit PortalCalls(GDBusConnection* bus);
    ~PortalCalls();
    PortalCalls(const PortalCalls&) = delete;
    PortalCalls& operator=(const PortalCalls&) = delete;

    // Calls a method of an object of the portal; parameters may be floating.
    void call(const char* path, const char* interface, const char* method, GVariant* parameters,
              const GVariantType* reply_type, Done done);
    // Runs done from the main loop, as an answer would come: for results known at once, so that
    // they too never arrive from inside a call.
    void soon(std::function<void()> done);
    void drop_answers();

private:
    glib::Object<GDBusConnection> bus_;
    glib::Object<GCancellable> cancellable_;  // replaced by a new one when answers are dropped
};

// How a request ended.
struct PortalAnswer {
    enum class End {
        Response,   // the portal answered: code and results
        CallError,  // the method call itself failed: error
        NoAnswer,   // no Response within the time given
    };
    End end;
    guint32 code = 2;               // 0 success, 1 cancelled by the user, 2 ended otherwise
    GVariant* results = nullptr;    // a{sv}; only for reading within the callback
    const GError* error = nullptr;  // only within the callback
};

// One call of a method that answers through a Request object (CreateSession, BindShortcuts...).
// The Response signal is watched before the call goes out, on the path the portal will use, since
// the answer may overtake the call's own reply; a portal older than the handle_token rule names
// another path in that reply, which is then watched instead.
class PortalRequest {
public:
    struct Call {
        const char* interface;
        const char* method;
        GVariant* arguments;  // those before the options, as a tuple (null: none); may be
                              // floating
        GVariant* options;    // the a{sv} every request method ends with (null: none); may be
                              // floating. The handle token is added to it.
        std::string token;    // unique among this connection's requests under way
        guint answer_seconds;
        // The request creates a session: given up before its answer (destroyed, or out of time),
        // it leaves behind a watch that closes the session as soon as the portal reports it, so
        // that no session nobody holds keeps what it was given.
        bool opens_session = false;
    };
    using Done = std::function<void(const PortalAnswer& answer)>;

    // Makes the call. done runs once, unless the request is destroyed first; it may destroy the
    // request.
    PortalRequest(GDBusConnection* bus, Call call, Done done);
    ~PortalRequest();
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;

private:
    void watch(const std::string& path);
    void call_returned(GVariant* reply, const GError* error);
    void end(const PortalAnswer& answer);
    static void responded(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant* parameters, gpointer self);
    static gboolean timed_out(gpointer self);

    glib::Object<GDBusConnection> bus_;
    guint answer_seconds_;
    bool opens_session_;
    Done done_;
    bool waiting_ = true;
    std::string path_;  // the Request object watched
    glib::SignalSubscription response_;
    glib::Source timeout_;
    PortalCalls calls_;
};

// A session the portal opened for this client. The portal ends it itself when this connection
// closes; destroying the object closes it at once, without waiting.
class PortalSession {
public:
    // on_closed runs when the desktop ends the session on its side; it may destroy the object.
    PortalSession(GDBusConnection* bus, std::string handle, std::function<void()> on_closed);
    ~PortalSession();
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;

    const std::string& handle() const { return handle_; }

    // Closes the session and runs done once the portal has answered, whatever it answered: a new
    // session under the same token must not meet this one. The answer goes through calls, and
    // is dropped with its others. The object has done its part then; destroying it sends nothing.
    void close(PortalCalls& calls, std::function<void()> done);

    // The portal that held the session is gone: nothing to close (a call to its name could even
    // start another portal), nothing more to hear.
    void forget();

private:
    static void closed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant*, gpointer self);

    glib::Object<GDBusConnection> bus_;
    std::string handle_;
    std::function<void()> on_closed_;
    bool open_ = true;  // false once closed or forgotten
    glib::SignalSubscription closed_;
};
