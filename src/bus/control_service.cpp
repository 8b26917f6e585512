/*
 * Serves the timer's control interface on a session bus connection of its own. Calls from the bus
 * become calls on TimerControl, while property reads and Status are answered from the last status
 * given to publish(). The connection arrives in a callback, after which serve() registers the
 * object and then asks for the folder's name. publish() marks what differs from the stored status,
 * and one idle callback sends the marked properties as a single PropertiesChanged. Without a bus
 * the timer's status is still stored, but nothing is sent.
 */
#include "control_service.h"

#include <gio/gio.h>

#include <cstdio>
#include <utility>

#include "bus_connection.h"
#include "command_line.h"
#include "control_interface.h"
#include "day_ranges.h"
#include "glib_ptr.h"
#include "session_bus.h"
#include "task_text.h"
#include "timer_control.h"

namespace {

// The Wayland token where the caller had one, else its X11 startup id; empty without either.
std::string activation_token_in(GVariant* parameters) {
    // The parameters are a tuple with one member, the a{sv} dictionary; this is a reference of its
    // own, released by the holder.
    glib::Variant data(g_variant_get_child_value(parameters, 0));
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const gchar* token = nullptr;
        // The lookup also fails on a value that is not a string, so the next key gets its turn.
        // "&s" lends the text from the dictionary, and the return copies it before data is
        // released.
        if (g_variant_lookup(data.get(), key, "&s", &token) && *token != '\0') return token;
    }
    return "";
}

}  // namespace

// GLib's callbacks get a bare pointer to this object as their user data, so it must keep its
// address and undo its registrations before it goes.
struct ControlService::Impl {
    TimerControl& control;
    std::string folder;
    // The last status published, and the one source for Status, the properties and the
    // announcements; none of them asks the timer.
    ControlStatus status;

    glib::Object<GCancellable> cancellable{g_cancellable_new()};
    // A connection of its own: the process's shared one would end the program with its bus.
    glib::Object<GDBusConnection> connection;
    // Declared after connection, so it is destroyed before this object lets go of the connection
    // it watches.
    std::unique_ptr<ClosedWatch> closed;
    glib::NodeInfo node;
    // What changed since the last announcement; sent together once the main loop is idle, so
    // that one step of the timer (a start changes the state, the end and the next period) is
    // one announcement.
    bool state_changed = false;
    bool end_changed = false;
    bool next_changed = false;
    bool task_changed = false;
    bool paused_until_changed = false;
    bool break_screen_changed = false;
    // Set while an announcement waits for the idle main loop; changes made meanwhile only add
    // their flags.
    glib::Source announcement;
    // 0 while no object is registered: before serve(), after a failed registration and after
    // bus_gone(). announce() sends nothing then.
    guint object_id = 0;
    guint name_id = 0;

    Impl(TimerControl& c, std::string f) : control(c), folder(std::move(f)) {}

    ~Impl() {
        g_cancellable_cancel(cancellable.get());
        // The answers given last (to Quit, say) leave before the connection goes.
        if (connection) g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
        // The reverse of serve(): the name goes first, then the object behind it. An id of 0 means
        // there is nothing to undo, as with the object after bus_gone().
        if (name_id != 0) g_bus_unown_name(name_id);
        if (object_id != 0) g_dbus_connection_unregister_object(connection.get(), object_id);
    }

    // Registers the object before asking for the name, so that a client that sees the name finds
    // the interface there. If the registration fails, the name is never asked for.
    void serve(glib::Object<GDBusConnection> bus) {
        connection = std::move(bus);
        node.reset(g_dbus_node_info_new_for_xml(control::kIntrospection, nullptr));
        // The third entry, the property setter, is null because every property in the
        // introspection data is read-only.
        static const GDBusInterfaceVTable vtable = {
            &Impl::method_called, &Impl::property_read, nullptr, {}};
        glib::Error error;
        object_id = g_dbus_connection_register_object(connection.get(), control::kObjectPath,
                                                      node->interfaces[0], &vtable, this, nullptr,
                                                      glib::out(error));
        if (object_id == 0) {
            std::fprintf(stderr, "wbtimer: cannot serve the control interface: %s\n",
                         error->message);
            return;
        }
        closed = std::make_unique<ClosedWatch>(connection.get(), [this] { bus_gone(); });
        // Not queued: while another process holds this folder's name (which the folder lock
        // rules out for timers), waiting in line would only mislead the command line.
        name_id = g_bus_own_name_on_connection(
            connection.get(), control::bus_name_for(folder).c_str(),
            G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr, &Impl::name_lost, this, nullptr);
    }

    // The timer runs on without its bus; only control from outside is lost.
    void bus_gone() {
        // The id is zeroed along with the unregistering, so that the destructor does not do it
        // again and announce() stays silent. The name's id is kept, and the destructor still gives
        // it back.
        g_dbus_connection_unregister_object(connection.get(), std::exchange(object_id, 0));
        std::fprintf(stderr,
                     "wbtimer: the session bus went away, so no control from outside any more\n");
    }

    // GIO calls this when the name cannot be had in the first place as well as when it is lost
    // later.
    static void name_lost(GDBusConnection* connection, const gchar* name, gpointer) {
        // Without a connection the name went with the bus, which bus_gone tells; nobody took it.
        if (connection == nullptr) return;
        std::fprintf(stderr,
                     "wbtimer: the bus name %s is taken; the timer cannot be controlled "
                     "from outside\n",
                     name);
    }

    // GDBus has checked the arguments against the introspection data by now, so each g_variant_get
    // can count on their types. Each path must answer the invocation exactly once, which is why a
    // refusal returns at once. Calls whose outcome the caller needs act first and answer
    // afterwards; the others answer first.
    static void method_called(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar* method, GVariant* parameters,
                              GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const std::string name = method;
        if (name == "Start") {
            guint32 number = 0;
            g_variant_get(parameters, "(u)", &number);
            const auto preset = preset_numbered(number);
            if (!preset) {
                g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                      G_DBUS_ERROR_INVALID_ARGS,
                                                      "the preset is 1, 2 or 3, not %u", number);
                return;
            }
            // Answered before acting: the caller need not wait for windows to open.
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.start_preset(*preset, StartedBy::CommandLine);
        } else if (name == "Next") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.start_next(StartedBy::CommandLine);
        } else if (name == "Extend") {
            guint32 minutes = 0;
            g_variant_get(parameters, "(u)", &minutes);
            // Only the upper bound is checked: 0 goes through to extend() and stands for the
            // settings' minutes, 60 is accepted and 61 refused.
            if (minutes > 60) {
                g_dbus_method_invocation_return_error(
                    invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                    "an extension is 1 to 60 minutes (0: the settings'), not %u", minutes);
                return;
            }
            // Answered after acting: the caller learns whether there was anything to extend.
            if (self->control.extend(minutes)) {
                g_dbus_method_invocation_return_value(invocation, nullptr);
            } else {
                g_dbus_method_invocation_return_dbus_error(
                    invocation, control::kNothingToExtendError,
                    "nothing runs, is paused or has just ended");
            }
        } else if (name == "Toggle") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.toggle_pause();
        } else if (name == "Show") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.show_main_window("");
        } else if (name == "Activate") {
            // Copied out before the answer, because answering gives up the invocation, and the
            // parameters belong to it.
            const std::string token = activation_token_in(parameters);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.show_main_window(token);
        } else if (name == "ShowStatistics") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.show_statistics();
        } else if (name == "SetTask") {
            const gchar* typed = nullptr;
            g_variant_get(parameters, "(&s)", &typed);
            // The limit is checked on the normalized text, the same text that set_task() gets, not
            // on what was typed. The copy also outlives the parameters, which the answer below may
            // release.
            const std::string task = normalize_task(typed);
            if (!task_fits(task)) {
                g_dbus_method_invocation_return_error(
                    invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                    "a task is at most %zu characters", kTaskMostCodePoints);
                return;
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.set_task(task);
        } else if (name == "PauseFor" || name == "PauseUntil") {
            self->pause(name, parameters, invocation);
        } else if (name == "Postpone" || name == "Skip") {
            self->answer_break_verb(name == "Postpone", invocation);
        } else if (name == "Quit") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->control.quit();
        } else if (name == "Status") {
            // The time is as fresh as the last publish(), which stores the status even when there
            // is nothing to announce.
            g_dbus_method_invocation_return_value(
                invocation,
                g_variant_new("(ss)", self->status.state.c_str(), self->status.time.c_str()));
        } else {
            // GDBus itself turns away a method that the introspection data does not list, so only
            // one listed there without a branch above would get here.
            g_dbus_method_invocation_return_error(
                invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "no method %s", method);
        }
    }

    // PauseFor(u) and PauseUntil(s): answered once the pause for a while holds.
    void pause(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "PauseFor") {
            guint32 minutes = 0;
            g_variant_get(parameters, "(u)", &minutes);
            // 0 is refused here, unlike in Extend, where it stands for the settings' minutes.
            if (minutes < 1 || minutes > kMostPauseMinutes) {
                g_dbus_method_invocation_return_error(
                    invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                    "a pause for a while is 1 to %ld minutes, not %u", kMostPauseMinutes, minutes);
                return;
            }
            control.pause_for(minutes);
        } else {
            const gchar* time = nullptr;
            g_variant_get(parameters, "(&s)", &time);
            // Empty when the text is not a time of day; the call is then refused before the timer
            // is touched.
            const auto minute = parse_time_of_day(time);
            if (!minute) {
                g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                      G_DBUS_ERROR_INVALID_ARGS,
                                                      "the time is HH:MM, such as 09:00");
                return;
            }
            control.pause_until(*minute);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // Answered after acting: the caller learns why not.
    void answer_break_verb(bool postpone, GDBusMethodInvocation* invocation) {
        // Each of these both tries the action and reports the outcome, so there is no separate
        // check that could be out of date by the time of the action.
        const BreakAnswer answer = postpone ? control.postpone() : control.skip();
        if (answer == BreakAnswer::Done) {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            // The error's name carries the reason to a program, where break_refusal_of() turns it
            // back into a BreakAnswer; the word is the message that goes with it.
            g_dbus_method_invocation_return_dbus_error(
                invocation, control::break_refusal_error(answer), break_answer_word(answer));
        }
    }

    // Serves single reads and GetAll alike, which GDBus makes up from one call here per property.
    // The returned variant is floating and GDBus takes it over; null must come with error set.
    static GVariant* property_read(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar* property, GError** error, gpointer data) {
        const auto* self = static_cast<Impl*>(data);
        const std::string name = property;
        const ControlStatus& status = self->status;
        if (name == "State") return g_variant_new_string(status.state.c_str());
        if (name == "PauseReason") return g_variant_new_string(status.pause_reason.c_str());
        if (name == "EndsAt") return g_variant_new_int64(status.ends_at);
        if (name == "NextPeriod") return g_variant_new_string(status.next_period.c_str());
        if (name == "Remaining") return g_variant_new_uint32(status.remaining);
        if (name == "Time") return g_variant_new_string(status.time.c_str());
        if (name == "Folder") return g_variant_new_string(self->folder.c_str());
        if (name == "Task") return g_variant_new_string(status.task.c_str());
        if (name == "PausedUntil") return g_variant_new_int64(status.paused_until);
        if (name == "BreakScreen") return g_variant_new_boolean(status.break_screen);
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
        return nullptr;
    }

    // Does nothing while an announcement waits. As announce() reads the status only when it sends,
    // two publishes before the main loop is idle, say running and then paused, give one signal
    // that says paused.
    void schedule_announcement() {
        if (announcement) return;
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source,
            [](gpointer data) {
                auto* self = static_cast<Impl*>(data);
                // The source ends with this call; the holder lets go of it first.
                self->announcement.reset();
                self->announce();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        // Attached to the default main context, which takes a reference of its own; the one from
        // g_idle_source_new goes to the holder.
        g_source_attach(source, nullptr);
        announcement.reset(source);
    }

    void announce() {
        // The flags are cleared before the check for a served object, so changes made without one
        // are dropped. A client that comes later reads the current values as properties.
        const bool state = std::exchange(state_changed, false);
        const bool end = std::exchange(end_changed, false);
        const bool next = std::exchange(next_changed, false);
        const bool task = std::exchange(task_changed, false);
        const bool paused_until = std::exchange(paused_until_changed, false);
        const bool break_screen = std::exchange(break_screen_changed, false);
        if (object_id == 0) return;
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        if (state) {
            g_variant_builder_add(&changed, "{sv}", "State",
                                  g_variant_new_string(status.state.c_str()));
            g_variant_builder_add(&changed, "{sv}", "PauseReason",
                                  g_variant_new_string(status.pause_reason.c_str()));
        }
        if (end) {
            g_variant_builder_add(&changed, "{sv}", "EndsAt", g_variant_new_int64(status.ends_at));
        }
        if (next) {
            g_variant_builder_add(&changed, "{sv}", "NextPeriod",
                                  g_variant_new_string(status.next_period.c_str()));
        }
        if (task) {
            g_variant_builder_add(&changed, "{sv}", "Task",
                                  g_variant_new_string(status.task.c_str()));
        }
        if (paused_until) {
            g_variant_builder_add(&changed, "{sv}", "PausedUntil",
                                  g_variant_new_int64(status.paused_until));
        }
        if (break_screen) {
            g_variant_builder_add(&changed, "{sv}", "BreakScreen",
                                  g_variant_new_boolean(status.break_screen));
        }
        // Goes along with every signal but never causes one: publish() schedules nothing when only
        // the time left has changed.
        g_variant_builder_add(&changed, "{sv}", "Remaining",
                              g_variant_new_uint32(status.remaining));
        // The null destination makes this a broadcast. The signal carries the interface, the
        // changed values and a list of invalidated names, which the null builder leaves empty.
        // Building the tuple also uses up the changed builder, so it needs no clearing.
        g_dbus_connection_emit_signal(
            connection.get(), nullptr, control::kObjectPath, "org.freedesktop.DBus.Properties",
            "PropertiesChanged",
            g_variant_new("(sa{sv}as)", control::kInterface, &changed, nullptr), nullptr);
    }
};

// Keeps control by reference, so the timer's side must outlive this service.
ControlService::ControlService(TimerControl& control, std::string folder)
    : impl_(std::make_unique<Impl>(control, std::move(folder))) {
    if (const SessionBusAddress bus = find_session_bus(); bus.address.empty()) {
        // The timer works without a session bus; only control from outside is lost.
        std::fprintf(stderr, "wbtimer: %s, so no control from outside\n", bus.problem.c_str());
        return;
    }
    // The callback holds a bare pointer to the Impl, whose destructor cancels the cancellable
    // passed here. A status published before the connection arrives is stored all the same, so the
    // first client to read gets current values.
    open_bus(MessageBus::Session, impl_->cancellable.get(), [impl = impl_.get()](OpenedBus bus) {
        if (!bus.connection) {
            std::fprintf(stderr, "wbtimer: no session bus, so no control from outside: %s\n",
                         bus.problem.c_str());
            return;
        }
        impl->serve(std::move(bus.connection));
    });
}

// Defined here because destroying the unique_ptr needs the complete Impl.
ControlService::~ControlService() = default;

// Compares the new status with the stored one, then replaces it. The order matters: after the
// assignment nothing would differ.
void ControlService::publish(const ControlStatus& status) {
    Impl& impl = *impl_;
    // The reason goes with the state: a pause the lock made may become the user's.
    const bool state_changed =
        status.state != impl.status.state || status.pause_reason != impl.status.pause_reason;
    // An instant, not a duration: while a countdown runs from 24:59 to 24:58 it stays the same, so
    // that step alone announces nothing.
    const bool end_changed = status.ends_at != impl.status.ends_at;
    const bool next_changed = status.next_period != impl.status.next_period;
    const bool task_changed = status.task != impl.status.task;
    const bool paused_until_changed = status.paused_until != impl.status.paused_until;
    const bool break_screen_changed = status.break_screen != impl.status.break_screen;
    impl.status = status;
    // The time left and the label run on without a word: a view computes them from EndsAt.
    if (!state_changed && !end_changed && !next_changed && !task_changed && !paused_until_changed &&
        !break_screen_changed)
        return;
    // Added to the flags rather than assigned, so that a change still waiting to be sent is not
    // lost when a later publish leaves that property alone.
    impl.break_screen_changed |= break_screen_changed;
    impl.state_changed |= state_changed;
    impl.end_changed |= end_changed;
    impl.next_changed |= next_changed;
    impl.task_changed |= task_changed;
    impl.paused_until_changed |= paused_until_changed;
    impl.schedule_announcement();
}
