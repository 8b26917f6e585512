// The real global-shortcuts stack of a KDE desktop: kglobalaccel, KDE's portal backend and the
// desktop-portal frontend, on a private session bus of their own and the current X display, for
// as long as the object lives. Clients reach it through bus_address(); the keys they bind are
// grabbed on the X display, so xdotool can press them.
#pragma once

#include <gio/gio.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "private_bus.h"

class PortalStack {
public:
    struct Options {
        // XDG_CURRENT_DESKTOP for the stack: the portal frontend picks its backends by it, and
        // KDE's backend offers global shortcuts only under "KDE".
        std::string desktop = "KDE";
    };

    explicit PortalStack(const Options& options);
    PortalStack() : PortalStack(Options{}) {}
    // Ends every process on the stack's bus, the FUSE mount of the document portal, the bus.
    ~PortalStack();
    PortalStack(const PortalStack&) = delete;
    PortalStack& operator=(const PortalStack&) = delete;

    // False when a part did not come up; problem() then says which, with the stack's output.
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // The stack's XDG_RUNTIME_DIR, where the document portal mounts its file system.
    std::string runtime_directory() const { return directory_ + "/run"; }

    // DBUS_SESSION_BUS_ADDRESS for a client of the stack.
    const std::string& bus_address() const { return bus_->address(); }
    // A new connection to the stack's bus (the caller unrefs it), or nullptr.
    GDBusConnection* connect() const { return bus_->connect(); }
    const PrivateBus& bus() const { return *bus_; }

    // What kglobalaccel holds: its components' object paths, and one component's shortcuts.
    struct GlobalShortcut {
        std::string action;       // the id the client gave
        std::string description;  // as the desktop's shortcut settings list it
        std::string component;    // named after the client's session token
        std::vector<int> keys;    // Qt key codes with modifier bits; 0 where no key is set
    };
    std::vector<std::string> components() const;
    std::vector<GlobalShortcut> shortcuts(const std::string& component_path) const;

    // Everything the stack printed, for a failure's message.
    std::string log() const;

    // Kills the portal frontend (xdg-desktop-portal), as a crash would; the backend and
    // kglobalaccel go on. A call to the portal afterwards may start a new one through the bus's
    // activation, as on a desktop.
    void kill_frontend();
    // Starts a frontend unless one owns the portal's name already; false if none came up.
    bool ensure_frontend();

private:
    bool start(const std::string& program, const std::string& bus_name);

    std::string directory_;
    std::string log_path_;
    std::map<std::string, std::string> environment_;
    std::unique_ptr<PrivateBus> bus_;
    std::vector<std::unique_ptr<ChildProcess>> parts_;
    std::unique_ptr<ChildProcess> frontend_;
    std::string problem_;
};
