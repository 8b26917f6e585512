// Debian's dunst as the desktop's notification server, on the test's display and a private bus,
// with a configuration of its own: notifications stay until closed, and its action menu (which
// it opens through a dmenu-like program) picks the button the test names. So a test presses a
// notification's button the way a user of dunst does, through the server itself.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"
#include "private_bus.h"

class DunstServer {
public:
    // Starts dunst on $DISPLAY, connected to bus, and waits until it owns its name.
    explicit DunstServer(const PrivateBus& bus);
    ~DunstServer();
    DunstServer(const DunstServer&) = delete;
    DunstServer& operator=(const DunstServer&) = delete;

    bool ok() const { return ok_; }

    // How many notifications it shows now; -1 when it does not answer.
    int displayed() const;
    // Opens its action menu and picks the button with this label on the notification shown.
    // False when it does not answer.
    bool press(const std::string& label);
    // The lines of the action menu it opened last: "#LABEL (SUMMARY) [ID,KEY]" each.
    std::string last_menu() const;

private:
    const PrivateBus& bus_;
    std::string folder_;
    std::unique_ptr<ChildProcess> process_;
    bool ok_ = false;
};
