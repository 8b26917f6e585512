/*
 * Talks to the timer of one folder from another process, with blocking calls on a private bus
 * connection. The folder gives the bus name, so each client reaches the timer of its own folder. A
 * caller may first wait until that name has an owner; send() then turns a parsed command into a
 * method and its parameters, makes the call and returns the text to print. Each failed call leaves
 * its message in error_ and its kind in the flags beside it, which describe the latest call alone.
 */
#include "control_client.h"

#include <gio/gio.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "control_interface.h"
#include "day_ranges.h"
#include "time_text.h"

namespace {

// A call that gets no answer in this time has met a timer that hangs; say so rather than wait.
constexpr int kCallTimeoutMs = 10000;

// Unset and empty variables both come out as an empty string, which activation_data() then leaves
// out.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Activate's platform data, with what there is of it.
GVariant* activation_data(const Activation& activation) {
    // The type is given up front because the dictionary may stay empty, and an empty one has no
    // entry to infer it from.
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE("a{sv}"));
    const std::pair<const char*, const std::string&> entries[] = {
        {"activation-token", activation.token}, {"desktop-startup-id", activation.startup_id}};
    for (const auto& [key, value] : entries) {
        if (!value.empty())
            g_variant_builder_add(&data, "{sv}", key, g_variant_new_string(value.c_str()));
    }
    // This ends the builder and takes its contents, so nothing is left to clear. The result is
    // floating, for the call to take over.
    return g_variant_new("(a{sv})", &data);
}

}  // namespace

Activation Activation::of_environment() {
    return {variable("XDG_ACTIVATION_TOKEN"), variable("DESKTOP_STARTUP_ID")};
}

// A failure here does not throw: connection_ stays null, error_ says why, and the methods that
// need the bus check for it.
ControlClient::ControlClient(const std::string& folder, const SessionBusAddress& bus)
    : bus_name_(control::bus_name_for(folder)) {
    if (bus.address.empty()) {
        error_ = bus.problem;
        return;
    }
    glib::Error error;
    connection_.reset(g_dbus_connection_new_for_address_sync(
        bus.address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, glib::out(error)));
    if (!connection_) error_ = error->message;
}

ControlClient::~ControlClient() = default;

bool ControlClient::connected() const { return connection_ != nullptr; }

// The question goes to the bus itself, not to the timer, so a timer that hangs still counts as
// present.
bool ControlClient::timer_present() const {
    if (!connection_) return false;
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", bus_name_.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
    if (!reply) return false;
    // GVariant writes a gboolean, which is as wide as an int; a bool would be too small to receive
    // it.
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

// Looks at least once, even with a zero timeout, since the deadline is checked only after a failed
// look. With 120 ms and quick answers it looks at about 0, 50, 100 and 150 ms, then gives up. A
// slow bus can stretch the wait, because one look may itself block for up to kCallTimeoutMs.
// keep_waiting lets the caller stop early.
bool ControlClient::wait_for_timer(std::chrono::milliseconds timeout,
                                   const std::function<bool()>& keep_waiting) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!timer_present()) {
        if (std::chrono::steady_clock::now() > end || !keep_waiting()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

namespace {

// A command's method on the control interface with its parameters; no method for a command that
// the timer does not answer.
struct MethodCall {
    const char* method = nullptr;
    GVariant* parameters = nullptr;
};

// g_variant_new takes its values as variadic arguments, which are not converted to the format: "u"
// needs exactly a 32-bit unsigned. A negative value would wrap, -1 becoming 4294967295.
guint32 unsigned_of(int value) { return static_cast<guint32>(value); }

// The parameters come back floating and must go to a call, which takes them over; otherwise they
// leak.
MethodCall method_call(const ParsedCommand& parsed, const Activation& activation) {
    switch (parsed.command) {
        case Command::Start:
            return {"Start", g_variant_new("(u)", unsigned_of(preset_number(parsed.preset)))};
        case Command::Extend:
            return {"Extend", g_variant_new("(u)", unsigned_of(parsed.minutes))};
        case Command::Next:
            return {"Next"};
        case Command::Toggle:
            return {"Toggle"};
        case Command::Quit:
            return {"Quit"};
        case Command::PauseFor:
            return {"PauseFor", g_variant_new("(u)", unsigned_of(parsed.minutes))};
        case Command::PauseUntil:
            return {"PauseUntil",
                    g_variant_new("(s)", time_of_day_text(parsed.time_of_day).c_str())};
        case Command::Postpone:
            return {"Postpone"};
        case Command::Skip:
            return {"Skip"};
        case Command::Run:
        case Command::Show:
            // Running the program again for a folder whose timer is up amounts to showing that
            // timer's window.
            return {"Activate", activation_data(activation)};
        case Command::Status:
            return {"Status"};
        case Command::Stats:
            return {"ShowStatistics"};
        case Command::Task:
            return {"SetTask", g_variant_new("(s)", parsed.task.c_str())};
        // No method stands for these, and the empty result makes send() refuse them without a
        // call.
        case Command::Export:
        case Command::Help:
        case Command::Version:
        case Command::Invalid:
            break;
    }
    return {};
}

}  // namespace

// Returns nullopt on failure, an empty string for a command that succeeded with nothing to print,
// and text for Status.
std::optional<std::string> ControlClient::send(const ParsedCommand& parsed,
                                               const Activation& activation) {
    // Checked before the parameters are built, so that no floating variant is left without a call
    // to take it.
    if (!connection_) return std::nullopt;
    const MethodCall to_call = method_call(parsed, activation);
    if (to_call.method == nullptr) {
        error_ = "not a command for the timer";
        return std::nullopt;
    }
    // The first call uses up the parameters whether or not it succeeds, so they cannot be passed
    // to a second one.
    glib::Variant reply = call(to_call.method, to_call.parameters);
    // A timer from before Activate still shows its window, only without the token.
    if (!reply && std::string(to_call.method) == "Activate" && unknown_method_)
        reply = call("Show", nullptr);
    // After the fallback, error_ and the flags tell of Show, not of Activate.
    if (!reply) return std::nullopt;
    return parsed.command == Command::Status ? status_text(reply.get()) : std::string();
}

// The state and time come from the reply, the other lines from separate property reads made
// afterwards, so the timer may have moved on in between. A property that cannot be read merely
// drops its line. PausedUntil counts microseconds since the epoch: 1500000 is 1.5 s after it, and
// zero or less adds no line.
std::string ControlClient::status_text(GVariant* reply) const {
    const gchar* state = nullptr;
    const gchar* time = nullptr;
    // The & makes both pointers borrow from reply: they are not freed here and are good only while
    // it lives.
    g_variant_get(reply, "(&s&s)", &state, &time);
    std::string text = std::string(state) + " " + time;
    // A line of its own, after the one that scripts already read; a timer too old to know its
    // next period answers without it.
    if (const auto next = next_period()) text += "\nnext " + *next;
    // A third while a pause for a while holds: until when, on the local clock.
    if (const auto until = paused_until(); until && *until > 0)
        text += "\nuntil " + local_iso_time(std::chrono::system_clock::time_point(
                                 std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                     std::chrono::microseconds(*until))));
    return text;
}

glib::Variant ControlClient::call(const char* method, GVariant* parameters) {
    glib::Error error;
    // No auto-start: a timer is started by the command line itself, in the right folder.
    glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), bus_name_.c_str(), control::kObjectPath, control::kInterface, method,
        parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
        glib::out(error)));
    // Cleared before the outcome is looked at, so that a success after a refusal does not still
    // read as refused.
    unknown_method_ = false;
    refused_ = false;
    break_refusal_.reset();
    if (!reply) {
        error_ = error->message;
        unknown_method_ = g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        // Only an error sent by the other side has a D-Bus name; a timeout has none and leaves
        // refused_ false. That separates a timer that answered no from one that could not be
        // reached.
        const glib::String remote(g_dbus_error_get_remote_error(error.get()));
        if (remote) break_refusal_ = control::break_refusal_of(remote.get());
        refused_ = remote && (std::string(remote.get()) == control::kNothingToExtendError ||
                              break_refusal_.has_value());
    }
    return reply;
}

// Failures give null and leave error_ and the flags alone, so an optional extra cannot spoil the
// result of the command before it.
glib::Variant ControlClient::property(const char* name) const {
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), bus_name_.c_str(), control::kObjectPath,
        "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", control::kInterface, name),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr));
    if (!reply) return nullptr;
    // Unpacking "(v)" hands over a new reference to the inner value, which the returned Variant
    // owns, so it outlives the reply.
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return glib::Variant(value);
}

std::optional<std::string> ControlClient::next_period() const {
    const glib::Variant value = property("NextPeriod");
    // A value of another type counts as absent, since the string getter must not be called on it.
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) return std::nullopt;
    return std::string(g_variant_get_string(value.get(), nullptr));
}

std::optional<std::int64_t> ControlClient::paused_until() const {
    const glib::Variant value = property("PausedUntil");
    // The same guard as for the next period: the getter accepts an int64 and nothing else.
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_INT64)) return std::nullopt;
    return g_variant_get_int64(value.get());
}
