#include "control_client.h"

#include <gio/gio.h>

#include <thread>

#include "control_interface.h"

namespace {

// A call that gets no answer in this time has met a timer that hangs; say so rather than wait.
constexpr int kCallTimeoutMs = 10000;

}  // namespace

ControlClient::ControlClient(const std::string& folder, const SessionBusAddress& bus)
    : bus_name_(control::bus_name_for(folder)) {
    if (bus.address.empty()) {
        error_ = bus.problem;
        return;
    }
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        bus.address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_ == nullptr) {
        error_ = error->message;
        g_error_free(error);
    }
}

ControlClient::~ControlClient() {
    if (connection_ != nullptr) g_object_unref(connection_);
}

bool ControlClient::connected() const { return connection_ != nullptr; }

bool ControlClient::timer_present() const {
    if (connection_ == nullptr) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", bus_name_.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

bool ControlClient::wait_for_timer(std::chrono::milliseconds timeout,
                                   const std::function<bool()>& keep_waiting) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The first probe comes before any check of the time, so even a zero timeout finds a timer
    // that is already there. The limit is tested only between probes, and one slow probe can
    // overrun it by up to kCallTimeoutMs.
    while (!timer_present()) {
        if (std::chrono::steady_clock::now() > end || !keep_waiting()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::optional<std::string> ControlClient::send(Command command, int preset) {
    if (connection_ == nullptr) return std::nullopt;
    const char* method = nullptr;
    GVariant* parameters = nullptr;
    switch (command) {
        case Command::Start:
            method = "Start";
            parameters = g_variant_new("(u)", static_cast<guint32>(preset));
            break;
        case Command::Toggle:
            method = "Toggle";
            break;
        case Command::Run:
        case Command::Show:
            method = "Show";
            break;
        case Command::Status:
            method = "Status";
            break;
        case Command::Help:
        case Command::Invalid:
            error_ = "not a command for the timer";
            return std::nullopt;
    }
    GError* error = nullptr;
    // No auto-start: a timer is started by the command line itself, in the right folder.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, bus_name_.c_str(), control::kObjectPath, control::kInterface, method,
        parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
    if (reply == nullptr) {
        error_ = error->message;
        g_error_free(error);
        return std::nullopt;
    }
    std::string text;
    if (command == Command::Status) {
        const gchar* state = nullptr;
        const gchar* time = nullptr;
        g_variant_get(reply, "(&s&s)", &state, &time);
        text = std::string(state) + " " + time;
    }
    g_variant_unref(reply);
    return text;
}
