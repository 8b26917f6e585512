#include "control_client.h"

#include <gio/gio.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "control_interface.h"

namespace {

// A call that gets no answer in this time has met a timer that hangs; say so rather than wait.
constexpr int kCallTimeoutMs = 10000;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Activate's platform data, with what there is of it.
GVariant* activation_data(const Activation& activation) {
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE("a{sv}"));
    const std::pair<const char*, const std::string&> entries[] = {
        {"activation-token", activation.token}, {"desktop-startup-id", activation.startup_id}};
    for (const auto& [key, value] : entries) {
        if (!value.empty())
            g_variant_builder_add(&data, "{sv}", key, g_variant_new_string(value.c_str()));
    }
    return g_variant_new("(a{sv})", &data);
}

}  // namespace

Activation Activation::of_environment() {
    return {variable("XDG_ACTIVATION_TOKEN"), variable("DESKTOP_STARTUP_ID")};
}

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

bool ControlClient::timer_present() const {
    if (!connection_) return false;
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", bus_name_.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

bool ControlClient::wait_for_timer(std::chrono::milliseconds timeout,
                                   const std::function<bool()>& keep_waiting) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!timer_present()) {
        if (std::chrono::steady_clock::now() > end || !keep_waiting()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::optional<std::string> ControlClient::send(const ParsedCommand& parsed,
                                               const Activation& activation) {
    if (!connection_) return std::nullopt;
    const Command command = parsed.command;
    const char* method = nullptr;
    GVariant* parameters = nullptr;
    switch (command) {
        case Command::Start:
            method = "Start";
            parameters = g_variant_new("(u)", static_cast<guint32>(preset_number(parsed.preset)));
            break;
        case Command::Extend:
            method = "Extend";
            parameters = g_variant_new("(u)", static_cast<guint32>(parsed.minutes));
            break;
        case Command::Next:
            method = "Next";
            break;
        case Command::Toggle:
            method = "Toggle";
            break;
        case Command::Quit:
            method = "Quit";
            break;
        case Command::Postpone:
            method = "Postpone";
            break;
        case Command::Skip:
            method = "Skip";
            break;
        case Command::Run:
        case Command::Show:
            method = "Activate";
            parameters = activation_data(activation);
            break;
        case Command::Status:
            method = "Status";
            break;
        case Command::Stats:
            method = "ShowStatistics";
            break;
        case Command::Task:
            method = "SetTask";
            parameters = g_variant_new("(s)", parsed.task.c_str());
            break;
        case Command::Export:
        case Command::Help:
        case Command::Version:
        case Command::Invalid:
            error_ = "not a command for the timer";
            return std::nullopt;
    }
    glib::Variant reply = call(method, parameters);
    // A timer from before Activate still shows its window, only without the token.
    if (!reply && std::string(method) == "Activate" && unknown_method_)
        reply = call("Show", nullptr);
    if (!reply) return std::nullopt;
    std::string text;
    if (command == Command::Status) {
        const gchar* state = nullptr;
        const gchar* time = nullptr;
        g_variant_get(reply.get(), "(&s&s)", &state, &time);
        text = std::string(state) + " " + time;
        // A line of its own, after the one that scripts already read; a timer too old to know
        // its next period answers without it.
        if (const auto next = next_period()) text += "\nnext " + *next;
    }
    return text;
}

glib::Variant ControlClient::call(const char* method, GVariant* parameters) {
    glib::Error error;
    // No auto-start: a timer is started by the command line itself, in the right folder.
    glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), bus_name_.c_str(), control::kObjectPath, control::kInterface, method,
        parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
        glib::out(error)));
    unknown_method_ = false;
    refused_ = false;
    break_refusal_.reset();
    if (!reply) {
        error_ = error->message;
        unknown_method_ = g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        const glib::String remote(g_dbus_error_get_remote_error(error.get()));
        if (remote) break_refusal_ = control::break_refusal_of(remote.get());
        refused_ = remote && (std::string(remote.get()) == control::kNothingToExtendError ||
                              break_refusal_.has_value());
    }
    return reply;
}

std::optional<std::string> ControlClient::next_period() const {
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection_.get(), bus_name_.c_str(), control::kObjectPath,
        "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", control::kInterface, "NextPeriod"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr));
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    const glib::Variant owned(value);
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
    return std::string(g_variant_get_string(value, nullptr));
}
