/*
 * Asks for a lock over D-Bus, one service after another until one replies. lock_now starts on the
 * session bus, ask_screen_saver steps through the screen savers there, and ask_logind is the last
 * resort on the system bus. A step that fails starts the next from its callback, and both
 * connections are kept for later calls.
 */
#include "screen_locker.h"

#include <iterator>

#include "bus_call.h"
#include "bus_connection.h"

namespace {

constexpr BusObject kScreenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};
// logind's name for the session of the process that asks.
constexpr BusObject kOwnSession = {"org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                   "org.freedesktop.login1.Session"};

}  // namespace

// The callbacks capture this, so pending calls are cancelled before the members go.
ScreenLocker::~ScreenLocker() { g_cancellable_cancel(cancellable_.get()); }

void ScreenLocker::lock_now() {
    if (session_bus_) {
        ask_screen_saver(session_bus_.get(), 0);
        return;
    }
    open_bus(MessageBus::Session, cancellable_.get(), [this](OpenedBus bus) {
        if (!bus.connection) {
            ask_logind();
            return;
        }
        session_bus_ = std::move(bus.connection);
        ask_screen_saver(session_bus_.get(), 0);
    });
}

void ScreenLocker::ask_screen_saver(GDBusConnection* bus, std::size_t which) {
    if (which == std::size(kScreenSavers)) {
        ask_logind();
        return;
    }
    call_method(bus, {kScreenSavers[which], "Lock"}, cancellable_.get(),
                [this, bus, which](GVariant* reply, const GError*) {
                    // After index 0 fails, 1 is tried; 2 equals the table's size and leads to
                    // logind.
                    if (reply == nullptr) ask_screen_saver(bus, which + 1);
                });
}

void ScreenLocker::ask_logind() {
    // Reads system_bus_ when run, so the connection must be stored first.
    const auto lock = [this] {
        call_method(system_bus_.get(), {kOwnSession, "Lock"}, cancellable_.get(), {});
    };
    if (system_bus_) {
        lock();
        return;
    }
    open_bus(MessageBus::System, cancellable_.get(), [this, lock](OpenedBus bus) {
        if (!bus.connection) return;
        system_bus_ = std::move(bus.connection);
        lock();
    });
}
