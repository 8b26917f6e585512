// Xfce's settings daemon itself (Debian's xfconfd) on a private session bus, with a settings
// folder of its own, and xfconf-query to change what it holds, as Xfce's settings dialogs do.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"
#include "private_bus.h"

class XfconfDaemon {
public:
    // Starts xfconfd on the bus and waits until it owns its name.
    explicit XfconfDaemon(const PrivateBus& bus);
    ~XfconfDaemon();
    XfconfDaemon(const XfconfDaemon&) = delete;
    XfconfDaemon& operator=(const XfconfDaemon&) = delete;

    bool ok() const { return ok_; }
    // The reason when it did not start.
    const std::string& problem() const { return problem_; }

    // Sets a boolean property, making it if it is not there; false if xfconf-query failed.
    bool set(const std::string& channel, const std::string& property, bool value);
    // Removes the property, as resetting it does.
    bool reset(const std::string& channel, const std::string& property);

private:
    bool query(const std::string& arguments);

    const PrivateBus& bus_;
    std::string folder_;
    std::unique_ptr<ChildProcess> process_;
    std::string problem_;
    bool ok_ = false;
};
