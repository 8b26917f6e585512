/*
 * Runs a dbus-daemon of its own in a temporary folder and keeps one connection, control_, for
 * asking the daemon about names and clients. The constructor writes the configuration, starts the
 * daemon, reads its address from a pipe and connects; a step that fails leaves its reason in
 * problem_ and returns early. connect() gives callers further connections, while has_owner,
 * wait_for_name and client_processes all ask through control_. The destructor depends on that
 * connection still being there to find the processes it has to end.
 */
#include "private_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

// The daemon picks a socket name inside the directory, so the real address is known only once it
// prints it. With activation, the standard service folders are included, and a message to an
// unowned name may start the service installed for it. The policy lets every client own any name,
// send to any other and eavesdrop.
std::string bus_config(const std::string& directory, bool activation) {
    return std::string(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <keep_umask/>\n"
               "  <listen>unix:dir=") +
           directory +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n" +
           (activation ? "  <standard_session_servicedirs/>\n" : "") +
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The first line the daemon prints on the pipe, within the timeout.
std::string read_line(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    // One deadline covers all the reads: each poll gets only the time left, so an address arriving
    // in pieces cannot stretch the wait.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero is the end of the pipe: the daemon closed it or ended before finishing a line. A
        // partial line is dropped, as half an address is of no use.
        if (n <= 0) return "";
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

// Returns a reply the caller must unref, or nullptr on an error or after five seconds; the error
// itself is discarded. A floating parameters value is consumed by the call.
GVariant* call_bus(GDBusConnection* connection, const char* method, GVariant* parameters,
                   const GVariantType* reply_type) {
    return g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, parameters, reply_type,
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

}  // namespace

PrivateBus::PrivateBus(const Options& options) {
    char pattern[] = "/tmp/wbtimer-bus-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        problem_ = "no temporary directory";
        return;
    }
    directory_ = pattern;
    const std::string config = directory_ + "/bus.conf";
    // The unnamed stream is closed at the end of this statement, so the whole configuration is on
    // disk before the daemon is started to read it.
    std::ofstream(config) << bus_config(directory_, options.activation);

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        problem_ = "no pipe";
        return;
    }
    // The daemon is told the pipe by its number, so the descriptor handed over in the options must
    // be the one named in --print-address.
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork",
                                 "--nopidfile", "--print-address=" + std::to_string(pipe_fds[1])},
        ChildProcess::Options{options.environment, "", options.log_path, pipe_fds[1]});
    ::close(pipe_fds[1]);
    // Our copy of the writing end is closed by now. While it was open, a daemon that died at once
    // would not end the pipe, and this would wait out the full ten seconds.
    const std::string address = read_line(pipe_fds[0], std::chrono::seconds(10));
    ::close(pipe_fds[0]);
    if (address.empty()) {
        problem_ = "dbus-daemon printed no address";
        return;
    }
    // The message bus flag makes GLib say Hello and get a unique name, without which the daemon
    // answers no other call. A connection made by address, unlike the shared one of g_bus_get,
    // does not end this process when the bus goes away.
    control_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (control_ == nullptr) {
        problem_ = "cannot connect to the private bus at " + address;
        return;
    }
    address_ = address;
}

PrivateBus::~PrivateBus() {
    if (control_ != nullptr) {
        // The clients can only be listed while the daemon runs and control_ is open, so they go
        // first, then the connection, the daemon and its folder.
        end_clients();
        g_object_unref(control_);
    }
    daemon_.reset();
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

void PrivateBus::kill_daemon() {
    if (!daemon_) return;
    daemon_->kill(SIGKILL);
    // Waits for the end, so that a caller does not go on while the daemon is still dying.
    daemon_->wait(std::chrono::seconds(10));
}

GDBusConnection* PrivateBus::connect() const {
    if (!ok()) return nullptr;
    return g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

bool PrivateBus::has_owner(const std::string& name) const {
    if (control_ == nullptr) return false;
    GVariant* reply = call_bus(control_, "NameHasOwner", g_variant_new("(s)", name.c_str()),
                               G_VARIANT_TYPE("(b)"));
    // A call that fails reads as no owner, so wait_for_name simply asks again until its time is
    // up.
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool PrivateBus::wait_for_name(const std::string& name, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!has_owner(name)) {
        // The clock is looked at only after a question was answered no, so even a zero timeout
        // asks once.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<pid_t> PrivateBus::client_processes() const {
    // A process may hold several connections; the set keeps its pid once.
    std::set<pid_t> pids;
    if (control_ == nullptr) return {};
    GVariant* names = call_bus(control_, "ListNames", nullptr, G_VARIANT_TYPE("(as)"));
    if (names == nullptr) return {};
    GVariantIter* iter = nullptr;
    g_variant_get(names, "(as)", &iter);
    const gchar* name = nullptr;
    // "&s" borrows each name from names, which must therefore outlive the loop; nothing needs
    // freeing on continue.
    while (g_variant_iter_loop(iter, "&s", &name)) {
        // Every connection has one unique name, beginning with a colon. Well-known names would
        // only repeat those connections, and the daemon's own name is passed over too.
        if (name[0] != ':') continue;
        GVariant* reply = call_bus(control_, "GetConnectionUnixProcessID",
                                   g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"));
        // A client may have left since the names were listed.
        if (reply == nullptr) continue;
        guint32 pid = 0;
        g_variant_get(reply, "(u)", &pid);
        g_variant_unref(reply);
        // This process is on the bus itself through control_; without the check, end_clients would
        // end the test program.
        if (pid > 1 && static_cast<pid_t>(pid) != ::getpid()) pids.insert(static_cast<pid_t>(pid));
    }
    g_variant_iter_free(iter);
    g_variant_unref(names);
    return {pids.begin(), pids.end()};
}

void PrivateBus::end_clients() const {
    // The list is complete before the first process is ended, so their leaving the bus does not
    // disturb it.
    for (const pid_t pid : client_processes()) end_foreign_process(pid);
}
