#include "screen_lock.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bus_call.h"
#include "bus_connection.h"
#include "glib_ptr.h"

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr BusObject kLoginManager = {kLogin, "/org/freedesktop/login1",
                                     "org.freedesktop.login1.Manager"};
constexpr const char* kLoginSession = "org.freedesktop.login1.Session";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

struct ScreenSaverService {
    LockSource source;
    const char* name;  // the bus name, which is also the interface
    const char* path;
};
// In the order they are asked.
constexpr ScreenSaverService kScreenSavers[] = {
    {LockSource::ScreenSaver, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {LockSource::GnomeScreenSaver, "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
};

// logind may be started for the question, as the system bus does for any call to it.
constexpr CallOptions kMayStartLogind = {true, -1};
// Not started for the question: a screen saver that does not run does not lock.
constexpr CallOptions kRunningScreenSaver = {false, -1};

}  // namespace

struct ScreenLock::Impl {
    std::function<void()> changed;
    LockSource source = LockSource::Probing;
    bool locked = false;

    glib::Object<GCancellable> cancellable{g_cancellable_new()};
    // Connections of their own, not the process's shared ones: a test can point each at a bus
    // of its own, and neither is opened when nothing needs it.
    glib::Object<GDBusConnection> system_bus;
    glib::Object<GDBusConnection> session_bus;
    std::vector<glib::SignalSubscription> subscriptions;  // after the connections: they go first
    // On the one connection asked at a time.
    std::unique_ptr<ClosedWatch> closed;
    std::string session_path;
    bool asked_by_pid = false;
    std::size_t screen_saver = 0;  // the one being asked, in kScreenSavers

    explicit Impl(std::function<void()> on_change) : changed(std::move(on_change)) {}

    ~Impl() {
        g_cancellable_cancel(cancellable.get());
        subscriptions.clear();
    }

    // Answers reach the watch only while it is there.
    std::function<void(GVariant*, const GError*)> answer(void (Impl::*answered)(GVariant*)) {
        return [this, answered](GVariant* reply, const GError*) { (this->*answered)(reply); };
    }

    void take(glib::Object<GDBusConnection>& held, glib::Object<GDBusConnection> bus) {
        held = std::move(bus);
        closed = std::make_unique<ClosedWatch>(held.get(), [this] { teller_gone(); });
    }

    void drop(glib::Object<GDBusConnection>& held) {
        closed.reset();
        held.reset();
    }

    // A lock that nothing can lift any more would hold the countdown for good.
    void teller_gone() {
        // While still asking, the calls on their way fail, and the next source is asked.
        if (source == LockSource::Probing) return;
        g_cancellable_cancel(cancellable.get());
        subscriptions.clear();
        set(LockSource::None, false);
    }

    void set(LockSource new_source, bool new_locked) {
        if (new_source == source && new_locked == locked) return;
        source = new_source;
        locked = new_locked;
        if (changed) changed();
    }

    // --- logind, on the system bus ---

    void start() {
        open_bus(MessageBus::System, cancellable.get(),
                 [this](OpenedBus opened) { system_bus_ready(std::move(opened.connection)); });
    }

    void system_bus_ready(glib::Object<GDBusConnection> bus) {
        if (!bus) {
            ask_screen_savers();
            return;
        }
        take(system_bus, std::move(bus));
        const char* id = std::getenv("XDG_SESSION_ID");
        if (id != nullptr && *id != '\0') {
            call_login_manager("GetSession", g_variant_new("(s)", id));
        } else {
            ask_by_pid();
        }
    }

    void ask_by_pid() {
        asked_by_pid = true;
        call_login_manager("GetSessionByPID",
                           g_variant_new("(u)", static_cast<guint32>(::getpid())));
    }

    void call_login_manager(const char* method, GVariant* parameters) {
        call_method(system_bus.get(), {kLoginManager, method, parameters, G_VARIANT_TYPE("(o)")},
                    cancellable.get(), answer(&Impl::session_found), kMayStartLogind);
    }

    void session_found(GVariant* reply) {
        if (reply == nullptr) {
            // A session id from elsewhere (a terminal of another login, say) may be unknown
            // here; the process's own session may still be.
            if (!asked_by_pid) {
                ask_by_pid();
            } else {
                drop(system_bus);
                ask_screen_savers();
            }
            return;
        }
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        session_path = path;
        // Listened to before the hint is read, so that no change falls between the two.
        for (const char* member : {"Lock", "Unlock"}) {
            subscriptions.emplace_back(system_bus.get(), kLogin, kLoginSession, member,
                                       session_path.c_str(), nullptr, &Impl::login_signal, this);
        }
        subscriptions.emplace_back(system_bus.get(), kLogin, kProperties, "PropertiesChanged",
                                   session_path.c_str(), kLoginSession, &Impl::login_signal, this);
        read_property(
            system_bus.get(), {kLogin, session_path.c_str(), kLoginSession}, "LockedHint",
            cancellable.get(), [this](GVariant* value) { hint_read(value); }, kMayStartLogind);
    }

    void hint_read(GVariant* value) {
        bool hint = locked;
        if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
            hint = g_variant_get_boolean(value);
        // A logind too old for the hint still sends Lock and Unlock.
        set(LockSource::Logind, hint);
    }

    static void login_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* signal, GVariant* parameters, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const std::string name = signal;
        if (name == "Lock") {
            self->set(LockSource::Logind, true);
        } else if (name == "Unlock") {
            self->set(LockSource::Logind, false);
        } else if (name == "PropertiesChanged" &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
            GVariant* changed_values = g_variant_get_child_value(parameters, 1);
            gboolean hint = FALSE;
            const bool has_hint = g_variant_lookup(changed_values, "LockedHint", "b", &hint);
            g_variant_unref(changed_values);
            if (has_hint) self->set(LockSource::Logind, hint != FALSE);
        }
    }

    // --- the screen saver, on the session bus ---

    void ask_screen_savers() {
        open_bus(MessageBus::Session, cancellable.get(),
                 [this](OpenedBus opened) { session_bus_ready(std::move(opened.connection)); });
    }

    void session_bus_ready(glib::Object<GDBusConnection> bus) {
        if (!bus) {
            set(LockSource::None, false);
            return;
        }
        take(session_bus, std::move(bus));
        screen_saver = 0;
        ask_screen_saver();
    }

    void ask_screen_saver() {
        const ScreenSaverService& service = kScreenSavers[screen_saver];
        // Listened to before the state is read; dropped again if the service is not there.
        subscriptions.emplace_back(session_bus.get(), service.name, service.name, "ActiveChanged",
                                   nullptr, nullptr, &Impl::screen_saver_signal, this);
        call_method(session_bus.get(),
                    {{service.name, service.path, service.name},
                     "GetActive",
                     nullptr,
                     G_VARIANT_TYPE("(b)")},
                    cancellable.get(), answer(&Impl::screen_saver_answered), kRunningScreenSaver);
    }

    void screen_saver_answered(GVariant* reply) {
        if (reply == nullptr) {
            subscriptions.pop_back();
            if (++screen_saver < std::size(kScreenSavers)) {
                ask_screen_saver();
            } else {
                drop(session_bus);
                set(LockSource::None, false);
            }
            return;
        }
        gboolean active = FALSE;
        g_variant_get(reply, "(b)", &active);
        set(kScreenSavers[screen_saver].source, active != FALSE);
    }

    static void screen_saver_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean active = FALSE;
        g_variant_get(parameters, "(b)", &active);
        // Before GetActive has answered, the change still counts; the answer then confirms it.
        const LockSource source = self->source == LockSource::Probing
                                      ? kScreenSavers[self->screen_saver].source
                                      : self->source;
        self->set(source, active != FALSE);
    }
};

ScreenLock::ScreenLock(std::function<void()> changed)
    : impl_(std::make_unique<Impl>(std::move(changed))) {
    impl_->start();
}

ScreenLock::~ScreenLock() = default;

LockSource ScreenLock::source() const { return impl_->source; }

bool ScreenLock::locked() const { return impl_->locked; }
