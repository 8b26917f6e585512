/*
 * Talks to the compositor's idle monitor over D-Bus without blocking. start leads through
 * bus_ready and proxy_ready to a first GetIdletime call, whose answer settles whether the service
 * can be used. Requests are kept in two Watch slots, and ask_wanted sends those not yet sent as
 * soon as the service is ready. WatchFired signals are matched to a slot by id and end in its
 * callback, which runs once per request. Request numbers tell late answers from current ones,
 * because a slot may be replaced while a call is under way.
 */
#include "mutter_idle_monitor.h"

#include <gio/gio.h>

#include <algorithm>

#include "async_reply.h"
#include "bus_connection.h"
#include "glib_ptr.h"

namespace {

constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

// The compositor is never started for the question: one that is not running tells nothing.
constexpr GDBusProxyFlags kProxyFlags = static_cast<GDBusProxyFlags>(
    G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START | G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES);

using Answered = std::function<void(GVariant* reply)>;

}  // namespace

// Holds all the state, and its address is given to signal handlers and pending calls, so it must
// stay in one place for as long as it lives.
struct MutterIdleMonitor::Impl {
    // One watch asked of the compositor: an idle watch (away) or the active watch (back).
    struct Watch {
        std::function<void(Duration)> away;
        std::function<void()> back;
        Duration after{0};
        // 0 stands for no watch held, which remove and signal_received rely on.
        guint32 id = 0;        // the compositor's, once it has answered
        unsigned request = 0;  // answers for an older request are stale
        // Set when the call is sent, before the id is known, so that ask_wanted does not add the
        // same watch twice.
        bool asked = false;
        bool wanted() const { return away || back; }
    };

    std::function<void()> changed;
    std::optional<bool> detectable;
    bool watching = false;
    glib::Object<GCancellable> cancellable{g_cancellable_new()};
    // A connection of its own, not the process's shared one: a test can point it at a bus of its
    // own, and the shared one ends the program when its bus goes away.
    glib::Object<GDBusConnection> bus;
    glib::Object<GDBusProxy> proxy;
    Watch idle;
    Watch active;
    unsigned requests = 0;

    ~Impl() {
        // Pending calls and signal handlers both carry this pointer, so both are cut off before
        // the members go.
        g_cancellable_cancel(cancellable.get());
        if (proxy) g_signal_handlers_disconnect_by_data(proxy.get(), this);
    }

    void settle(bool found) {
        // The first answer stands: a compositor that leaves later does not change it, which is why
        // ready() also looks at the name's owner.
        if (detectable.has_value()) return;
        detectable = found;
        // Requests made before this point could only be stored, because ready() was false; they
        // are sent now, before the owner hears of the result.
        if (found) ask_wanted();
        if (changed) changed();
    }

    void start() {
        open_bus(MessageBus::Session, cancellable.get(),
                 [this](OpenedBus opened) { bus_ready(std::move(opened.connection)); });
    }

    void bus_ready(glib::Object<GDBusConnection> connection) {
        if (!connection) {
            settle(false);
            return;
        }
        bus = std::move(connection);
        g_dbus_proxy_new(
            bus.get(), kProxyFlags, nullptr, kName, kPath, kInterface, cancellable.get(),
            &AsyncReply::deliver,
            AsyncReply::to(cancellable.get(), [this](GObject*, GAsyncResult* result) {
                proxy_ready(glib::Object<GDBusProxy>(g_dbus_proxy_new_finish(result, nullptr)));
            }));
    }

    void proxy_ready(glib::Object<GDBusProxy> made) {
        if (!made) {
            settle(false);
            return;
        }
        proxy = std::move(made);
        g_signal_connect(proxy.get(), "g-signal", G_CALLBACK(&Impl::signal_received), this);
        g_signal_connect(proxy.get(), "notify::g-name-owner", G_CALLBACK(&Impl::owner_changed),
                         this);
        if (!has_owner()) {
            settle(false);
            return;
        }
        // A name alone is not an idle monitor: the first answer is.
        call("GetIdletime", nullptr, [this](GVariant* reply) {
            settle(reply != nullptr && g_variant_is_of_type(reply, G_VARIANT_TYPE("(t)")));
        });
    }

    bool has_owner() const {
        // The owner's name is a newly allocated string, null while nobody holds the bus name.
        const glib::String owner(g_dbus_proxy_get_name_owner(proxy.get()));
        return owner != nullptr;
    }

    bool ready() const { return detectable == true && proxy && has_owner(); }

    // Returns at once; answered runs later with the reply, or with null if the call failed. An
    // empty answered, as remove passes, ignores the outcome.
    void call(const char* method, GVariant* parameters, Answered answered) {
        g_dbus_proxy_call(
            proxy.get(), method, parameters, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable.get(),
            &AsyncReply::deliver,
            AsyncReply::to(cancellable.get(),
                           [answered = std::move(answered)](GObject* source, GAsyncResult* result) {
                               const glib::Variant reply(
                                   g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, nullptr));
                               if (answered) answered(reply.get());
                           }));
    }

    // --- the watches ---

    void ask_wanted() {
        if (!ready()) return;
        for (Watch* watch : {&idle, &active}) {
            if (watch->wanted() && watch->id == 0 && !watch->asked) ask(*watch);
        }
    }

    void ask(Watch& watch) {
        watch.asked = true;
        const unsigned request = watch.request;
        // Points at one of the two member slots, so it stays valid after drop; only the slot's
        // contents change, and the request number shows that.
        Watch* asked = &watch;
        const bool is_idle = asked == &idle;
        call(is_idle ? "AddIdleWatch" : "AddUserActiveWatch",
             is_idle ? g_variant_new("(t)", static_cast<guint64>(watch.after.count())) : nullptr,
             [this, asked, request](GVariant* reply) {
                 if (reply == nullptr || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(u)")))
                     return;
                 guint32 id = 0;
                 g_variant_get(reply, "(u)", &id);
                 // Two when_idle calls in a row give requests 1 and 2. When the answer to 1
                 // arrives the slot holds 2, so that watch is removed here: drop could not do it,
                 // having no id yet.
                 if (asked->request != request || !asked->wanted()) {
                     remove(id);  // dropped or replaced while it was being added
                     return;
                 }
                 asked->id = id;
             });
    }

    void remove(guint32 id) {
        if (id != 0 && proxy) call("RemoveWatch", g_variant_new("(u)", id), nullptr);
    }

    // Withdraws the watch and empties the slot. The new number comes from a counter shared by both
    // slots and is set after the reset, which would otherwise put it back to 0; answers still on
    // their way then no longer match.
    void drop(Watch& watch) {
        remove(watch.id);
        watch = Watch{};
        watch.request = ++requests;
    }

    static void signal_received(GDBusProxy*, gchar*, gchar* signal, GVariant* parameters,
                                gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (std::string_view(signal) != "WatchFired" ||
            !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)")))
            return;
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        // An empty slot also has id 0 and would match.
        if (id == 0) return;
        if (id == self->idle.id)
            self->idle_fired();
        else if (id == self->active.id)
            self->active_fired();
    }

    void idle_fired() {
        // An idle watch fires again after every input: one is enough.
        remove(idle.id);
        // asked stays true, so ask_wanted does not add the watch again while the time is awaited.
        idle.id = 0;
        // The request is not dropped yet. If when_idle, cancel or a change of owner comes before
        // the answer, the number differs and the old callback is not run.
        const unsigned request = idle.request;
        // The watch may have fired at once, long after the last input: the time is asked.
        call("GetIdletime", nullptr, [this, request](GVariant* reply) {
            if (idle.request != request || !idle.away) return;
            Duration since = idle.after;
            if (reply != nullptr && g_variant_is_of_type(reply, G_VARIANT_TYPE("(t)"))) {
                guint64 ms = 0;
                g_variant_get(reply, "(t)", &ms);
                // Never less than was asked for: with after at 300000 ms, a reply of 1200000 is
                // passed on as it is, while 299900 or a failed call gives 300000.
                since = std::max(since, Duration(static_cast<Duration::rep>(ms)));
            }
            // Moved out because drop clears the slot, and called last because it may itself call
            // when_idle, whose new request the drop would wipe out.
            const auto away = std::move(idle.away);
            drop(idle);
            away(since);
        });
    }

    void active_fired() {
        // The compositor has removed it already.
        active.id = 0;
        // With the id already 0, drop sends no RemoveWatch. The callback is called after it, so
        // that it may ask for a new active watch.
        const auto back = std::move(active.back);
        drop(active);
        if (back) back();
    }

    static void owner_changed(GObject*, GParamSpec*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // The watches went with the compositor; one that starts again (a restarted shell) gets
        // them asked anew.
        for (Watch* watch : {&self->idle, &self->active}) {
            // Forgotten without a RemoveWatch, since the old ids mean nothing to a new owner.
            watch->id = 0;
            watch->asked = false;
            // Makes answers from the former owner stale, including a GetIdletime still awaited
            // after an idle watch fired.
            watch->request = ++self->requests;
        }
        // Does nothing while the name has no owner; the notification comes again when one appears,
        // and the kept callbacks are then asked for.
        self->ask_wanted();
    }
};

MutterIdleMonitor::MutterIdleMonitor() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
MutterIdleMonitor::~MutterIdleMonitor() = default;

void MutterIdleMonitor::watch(std::function<void()> changed) {
    if (impl_->watching) return;
    impl_->watching = true;
    impl_->changed = std::move(changed);
    impl_->start();
}

std::optional<bool> MutterIdleMonitor::detectable() const { return impl_->detectable; }

void MutterIdleMonitor::when_idle(Duration after, std::function<void(Duration idle)> away) {
    // Dropping first withdraws the earlier watch from the compositor, or marks its answer stale if
    // it has no id yet.
    impl_->drop(impl_->idle);
    impl_->idle.away = std::move(away);
    impl_->idle.after = after;
    impl_->ask_wanted();
}

void MutterIdleMonitor::when_active(std::function<void()> back) {
    impl_->drop(impl_->active);
    impl_->active.back = std::move(back);
    impl_->ask_wanted();
}

void MutterIdleMonitor::cancel() {
    // Emptying both slots also stops a callback whose watch has fired but whose idle time is still
    // awaited.
    impl_->drop(impl_->idle);
    impl_->drop(impl_->active);
}
