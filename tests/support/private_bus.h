// A D-Bus daemon of the test's own, with nothing on it but what the test starts, ended with the
// object together with every process still connected to it.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

class PrivateBus {
public:
    struct Options {
        // Whether services the system has activation files for start when first called, as on
        // a desktop's session bus. Off, a call to an absent name fails at once.
        bool activation = false;
        // For the daemon, and so for every service it activates.
        std::map<std::string, std::string> environment;
        // Where the daemon and the services it activates write their output; none: dropped.
        std::string log_path;
    };

    explicit PrivateBus(const Options& options);
    PrivateBus() : PrivateBus(Options{}) {}
    // Ends every process connected to the bus (this one apart), then the daemon.
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when the daemon did not start; problem() then says why.
    bool ok() const { return !address_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& address() const { return address_; }

    // A new connection to the bus (the caller unrefs it), or nullptr.
    GDBusConnection* connect() const;

    // Waits until some connection owns the name; false after the timeout.
    bool wait_for_name(const std::string& name,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool has_owner(const std::string& name) const;

    // Kills the daemon, as a crash would: every connection to the bus closes at once, and the
    // processes on it are left to fend for themselves.
    void kill_daemon();

    // The processes connected to the bus now, this one apart.
    std::vector<pid_t> client_processes() const;
    // Ends them (SIGTERM, then SIGKILL after a grace time).
    void end_clients() const;

private:
    std::string directory_;
    std::string address_;
    std::string problem_;
    std::unique_ptr<ChildProcess> daemon_;
    GDBusConnection* control_ = nullptr;  // the fixture's own queries
};
