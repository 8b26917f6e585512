// The owners of bus names, followed: of one name (org.freedesktop.Notifications), or of every
// name in a namespace (org.mpris.MediaPlayer2 for org.mpris.MediaPlayer2.vlc and the like). A name
// is told as it gets an owner (one it has already, once the bus has answered), as it loses it,
// and as it passes to another (lost, then got); every one loses its owner when the bus goes.
// Nothing is started for the asking.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "bus_connection.h"
#include "glib_ptr.h"

class NameOwners {
public:
    enum class Match {
        Name,       // that name only
        Namespace,  // the name and every name below it: a.b matches a.b and a.b.c, not a.bc
    };
    // Called from the main loop; neither may destroy the object.
    struct Told {
        // owner: the unique name of the connection that owns it now.
        std::function<void(const std::string& name, const std::string& owner)> got;
        std::function<void(const std::string& name)> lost;
        // Once, when every name that had an owner as the object was made has been told (or the
        // bus could not say, or went): from then on, a name got is one that came later.
        std::function<void()> listed;
    };

    NameOwners(GDBusConnection* bus, std::string name, Match match, Told told);
    ~NameOwners();
    NameOwners(const NameOwners&) = delete;
    NameOwners& operator=(const NameOwners&) = delete;

    // Each name with an owner, and its owner, as told so far.
    const std::map<std::string, std::string>& owners() const { return owners_; }
    // Whether listed has been told.
    bool is_listed() const { return asking_ == 0; }

private:
    static void owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer data);
    bool matches(const std::string& name) const;
    void ask_owner(const std::string& name);
    void change(const std::string& name, const std::string& owner);
    void bus_closed();
    void answered();

    glib::Object<GDBusConnection> bus_;
    std::string name_;
    Match match_;
    Told told_;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    glib::SignalSubscription changes_;
    std::unique_ptr<ClosedWatch> closed_;
    std::map<std::string, std::string> owners_;
    // Names a change was heard for: newer than any answer to the questions asked at the start.
    std::set<std::string> heard_;
    // Questions of the start not answered yet: the listing itself, then each name's owner.
    int asking_ = 1;
};
