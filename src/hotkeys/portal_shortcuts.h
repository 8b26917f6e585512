// System-wide hot keys through the desktop's GlobalShortcuts portal (org.freedesktop.portal.
// GlobalShortcuts), for Wayland sessions. The desktop owns the keys: the program offers four
// actions with a preferred trigger each, and hears when one is pressed. Everything is
// asynchronous on the thread's default main context; nothing waits for the bus.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hot_keys.h"
#include "translatable.h"

enum class PortalOutcome {
    Bound,        // the desktop took the shortcuts; X11 grabs must stay off
    Unavailable,  // no portal on the bus, or it has no GlobalShortcuts
    Refused,      // the desktop or the user said no
    Failed,       // an error or no answer in time
    Lost,         // after Bound: the desktop ended the session, or the portal left the bus
};

struct PortalBinding {
    HotKeyAction action;
    std::string trigger;  // the desktop's words for the key, e.g. "Ctrl+Alt+1"; may be empty
};

struct PortalResult {
    PortalOutcome outcome;
    std::string reason;                // for the log or a message; empty when bound
    std::vector<PortalBinding> bound;  // when bound: what the desktop reports
};

class PortalShortcuts {
public:
    using ActionCallback = std::function<void(HotKeyAction)>;
    using ResultCallback = std::function<void(const PortalResult&)>;
    using ProbeCallback = std::function<void(bool offered)>;

    // The application id registered with the portal: the desktop entry's name.
    static constexpr const char* kApplicationId = "org.wbtimer.timer";

    // bus is the session bus; the caller owns it (nullptr: every bind is Unavailable).
    // on_action runs once per press of a bound shortcut; on_result once per bind(), and again
    // with Failed if a bound session is lost later. Neither runs after destruction, nor from
    // inside a call to this class.
    // texts (which must outlive the object) translates the shortcuts' descriptions.
    PortalShortcuts(GDBusConnection* bus, ActionCallback on_action, ResultCallback on_result,
                    const Translator& texts = source_texts());
    // Closes the session: the desktop releases the keys.
    ~PortalShortcuts();
    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    // Whether the bus offers the portal with GlobalShortcuts: done runs once, within a few
    // seconds even when nothing answers.
    void probe(ProbeCallback done);

    // Binds the four shortcuts with these hotkey::Modifier bits as the preference, after
    // closing the session of an earlier bind. Asked for while a bind is under way, it waits for
    // that one and then binds the latest modifiers asked for; only that outcome is reported.
    // Binding the modifier set that is bound now keeps the session and reports Bound again.
    void bind(unsigned modifiers);

    bool is_bound() const;

    // back runs when the portal's bus name gets a new owner while no session is bound: the
    // portal was restarted after a crash, or started after the program. A bind may work now.
    void on_return(std::function<void()> back);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
