/*
 * Runs a real dunst from a temporary folder that holds its configuration, its log and the files
 * used to press buttons. The constructor writes the picker script and the configuration before it
 * starts the process, then waits for the bus name. A press stores the wanted label in a file and
 * asks dunst over D-Bus to open its menu; the picker reads that file and leaves a copy of the menu
 * for last_menu().
 */
#include "dunst_server.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "glib_ptr.h"
#include "test_dir.h"

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kCommands = "org.dunstproject.cmd0";

}  // namespace

DunstServer::DunstServer(const PrivateBus& bus) : bus_(bus) {
    char pattern[] = "/tmp/wbtimer-dunst-XXXXXX";
    // Without a folder nothing is started: ok_ stays false and folder_ stays empty, which the
    // destructor checks before removing anything.
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config/dunst");
    // The menu program: keeps the menu it is shown and answers with the wanted button's line.
    const std::string picker = folder_ + "/pick";
    // tee keeps the whole menu, while grep prints the first line holding the wanted text, taken
    // literally because of -F.
    write_file(picker, "#!/bin/sh\ntee '" + folder_ + "/menu' | grep -F -m 1 -- \"$(cat '" +
                           folder_ + "/wanted')\"\n");
    ::chmod(picker.c_str(), 0755);
    // Notifications of every urgency stay until closed; the menu program is the picker.
    std::string config = "[global]\n    font = IPAGothic 10\n    browser = /bin/false\n";
    config += "    dmenu = " + picker + "\n";
    for (const char* urgency : {"low", "normal", "critical"})
        config += std::string("[urgency_") + urgency + "]\n    timeout = 0\n";
    write_file(folder_ + "/config/dunst/dunstrc", config);
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dunst"},
        ChildProcess::Options{
            {{"XDG_CONFIG_HOME", folder_ + "/config"}, {"DBUS_SESSION_BUS_ADDRESS", bus.address()}},
            "",
            folder_ + "/log",
            -1});
    ok_ = bus.wait_for_name(kName);
}

DunstServer::~DunstServer() {
    // Dunst ends first, as its log lies in the folder removed next.
    process_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

int DunstServer::displayed() const {
    const glib::Object<GDBusConnection> connection(bus_.connect());
    if (!connection) return -1;
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection.get(), kName, kPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kCommands, "displayedLength"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    if (!reply) return -1;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    // The "v" format hands out a new reference, which owned takes over.
    const glib::Variant owned(value);
    return g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)
               ? static_cast<int>(g_variant_get_uint32(value))
               : -1;
}

bool DunstServer::press(const std::string& label) {
    // The label Stop is written as "#Stop (", so a menu line for a button called "Stop now" does
    // not match.
    write_file(folder_ + "/wanted", "#" + label + " (");
    const glib::Object<GDBusConnection> connection(bus_.connect());
    if (!connection) return false;
    const glib::Variant reply(g_dbus_connection_call_sync(
        connection.get(), kName, kPath, kCommands, "ContextMenuCall", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    return reply != nullptr;
}

std::string DunstServer::last_menu() const { return read_file(folder_ + "/menu"); }
