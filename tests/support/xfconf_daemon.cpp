/*
 * Runs the installed settings daemon against the given bus and a temporary folder, and changes its
 * settings by running xfconf-query on that same bus. The bus is kept by reference and has to
 * outlive the object.
 */
#include "xfconf_daemon.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "command.h"

namespace {

// Where Debian keeps the daemon (a folder named after the architecture): the bus's activation
// file for it says.
std::string daemon_path() {
    std::ifstream service("/usr/share/dbus-1/services/org.xfce.Xfconf.service");
    std::string line;
    while (std::getline(service, line)) {
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    }
    return "";
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

XfconfDaemon::XfconfDaemon(const PrivateBus& bus) : bus_(bus) {
    const std::string program = daemon_path();
    if (program.empty() || !std::filesystem::exists(program)) {
        problem_ = "xfconfd is not installed (Debian's xfconf)";
        return;
    }
    char pattern[] = "/tmp/wbtimer-xfconf-XXXXXX";
    // Replaces the X's in the array itself, which is why the pattern is not a string constant.
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    // XDG_CONFIG_HOME keeps the settings inside the temporary folder, away from the user's own.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{program},
        ChildProcess::Options{
            {{"XDG_CONFIG_HOME", folder_ + "/config"}, {"DBUS_SESSION_BUS_ADDRESS", bus.address()}},
            "",
            folder_ + "/log",
            -1});
    ok_ = bus.wait_for_name("org.xfce.Xfconf");
    if (!ok_) problem_ = "xfconfd did not take its name on the bus";
}

XfconfDaemon::~XfconfDaemon() {
    // The process goes before the folder, because its settings and its log lie in there.
    process_.reset();
    if (!folder_.empty()) {
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool XfconfDaemon::query(const std::string& arguments) {
    // The address is set for this one command, so it asks the private bus and not the caller's.
    // Its error text is dropped; only the exit status counts.
    return run("env DBUS_SESSION_BUS_ADDRESS=" + quoted(bus_.address()) + " xfconf-query " +
               arguments + " 2>/dev/null") == 0;
}

bool XfconfDaemon::set(const std::string& channel, const std::string& property, bool value) {
    // -n makes a missing property, which needs the type that -t names.
    return query("-c " + quoted(channel) + " -p " + quoted(property) + " -n -t bool -s " +
                 (value ? "true" : "false"));
}

bool XfconfDaemon::reset(const std::string& channel, const std::string& property) {
    return query("-c " + quoted(channel) + " -p " + quoted(property) + " -r");
}
