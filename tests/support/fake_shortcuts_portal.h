// A stand-in for the desktop's GlobalShortcuts portal on a private bus, written from the
// interface's published description: it records what a client asks and answers as told, so the
// protocol paths that the real desktop here never takes (a portal that binds in
// BindShortcuts, refusals, a session the desktop ends) can be driven on purpose.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "private_bus.h"

class FakeShortcutsPortal {
public:
    struct Behaviour {
        bool registry = true;                // offers org.freedesktop.host.portal.Registry
        bool shortcuts = true;               // offers org.freedesktop.portal.GlobalShortcuts
        bool bound_with_session = false;     // takes the shortcuts option of CreateSession and
                                             // lists them in its answer, as KDE 5.27 does
        bool response_before_reply = false;  // the Response signal overtakes the call's reply
        bool hold_session_response = false;  // the first CreateSession's Response waits for
                                             // release_session_response()
        guint32 session_response = 0;        // 0 success, 1 cancelled, 2 other
        guint32 bind_response = 0;
        bool bind_nothing = false;  // BindShortcuts succeeds with an empty list
        std::string create_error;   // a D-Bus error name CreateSession fails with
    };

    struct Shortcut {
        std::string id;
        std::string description;
        std::string trigger;
    };

    FakeShortcutsPortal(const PrivateBus& bus, const Behaviour& behaviour);
    ~FakeShortcutsPortal();
    FakeShortcutsPortal(const FakeShortcutsPortal&) = delete;
    FakeShortcutsPortal& operator=(const FakeShortcutsPortal&) = delete;

    bool ok() const { return connection_ != nullptr; }

    // What clients asked, in order: "Register APP_ID", "CreateSession", "BindShortcuts",
    // "Close SESSION_PATH".
    std::vector<std::string> calls;
    std::string session_token;                // of the last CreateSession
    std::vector<Shortcut> session_shortcuts;  // its shortcuts option
    std::vector<Shortcut> bind_shortcuts;     // of the last BindShortcuts
    std::string session_handle;               // the last session opened

    // Sends CreateSession's Response held back by hold_session_response.
    void release_session_response();

    void emit_activated(const std::string& session, const std::string& id);
    void emit_deactivated(const std::string& session, const std::string& id);
    // The desktop ends the session on its own.
    void close_session(const std::string& session);
    // The portal leaves the bus.
    void stop();

private:
    static void method_call(GDBusConnection* connection, const gchar* sender, const gchar* path,
                            const gchar* interface, const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer data);
    static GVariant* get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar*, GError**, gpointer);
    void respond(const std::string& request, guint32 code, GVariant* results);
    void create_session(const gchar* sender, GVariant* parameters,
                        GDBusMethodInvocation* invocation);
    void bind(const gchar* sender, GVariant* parameters, GDBusMethodInvocation* invocation);

    Behaviour behaviour_;
    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    std::vector<guint> objects_;
    std::vector<std::pair<std::string, guint>> sessions_;  // path, registration
    std::string held_request_;
    GVariant* held_results_ = nullptr;
};
