/*
 * Settles on one bus address from the environment or the socket in the runtime directory, and can
 * write the result back to the environment. What is written is the variable find_session_bus reads
 * first, so a later lookup, here or in a child process, gets the same bus or the same lack of one.
 */
#include "session_bus.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address no transport serves: GLib and libdbus then fail at once instead of starting a bus.
constexpr const char* kNoBus = "disabled:";

// Unset and empty come out the same.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

SessionBusAddress find_session_bus() {
    const std::string given = variable(kVariable);
    if (given == kNoBus) return {"", "no session bus"};
    if (!given.empty()) return {given, ""};
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        return {"", "no session bus: neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR is set"};
    }
    const std::string socket = runtime + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        return {"",
                "no session bus: DBUS_SESSION_BUS_ADDRESS is not set and there is no " + socket};
    }
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    // A path may hold characters with a meaning of their own in a D-Bus address, such as a comma,
    // so it goes in escaped.
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return {address, ""};
}

void pin_session_bus(const SessionBusAddress& bus) {
    ::setenv(kVariable, bus.address.empty() ? kNoBus : bus.address.c_str(), 1);
}
