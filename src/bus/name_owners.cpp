/*
 * Keeps a map of who owns the watched names and reports the differences through told_. Two sources
 * feed it: the bus's answers to the questions asked in the constructor, and the NameOwnerChanged
 * signals. Both go through change(), which compares with owners_ and tells only real changes.
 * heard_ makes a signal win over an answer, and asking_ counts down to the one listed call.
 */
#include "name_owners.h"

#include <utility>

#include "bus_call.h"

namespace {

constexpr BusObject kBus = {"org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus"};

}  // namespace

NameOwners::NameOwners(GDBusConnection* bus, std::string name, Match match, Told told)
    : bus_(glib::ref(bus)), name_(std::move(name)), match_(match), told_(std::move(told)) {
    // Listened to before anything is asked: the bus sends a change after the answer it comes
    // after, so no change falls between the two.
    changes_ = glib::SignalSubscription(bus_.get(), kBus.name, kBus.interface, "NameOwnerChanged",
                                        kBus.path, name_.c_str(), &NameOwners::owner_changed, this,
                                        match_ == Match::Namespace
                                            ? G_DBUS_SIGNAL_FLAGS_MATCH_ARG0_NAMESPACE
                                            : G_DBUS_SIGNAL_FLAGS_NONE);
    closed_ = std::make_unique<ClosedWatch>(bus_.get(), [this] { bus_closed(); });
    if (match_ == Match::Name) {
        // The one name's owner is the whole listing.
        asking_ = 0;
        // asking_ starts at 1 for a listing; with none to wait for it drops to 0, and ask_owner
        // raises it to 1 again.
        ask_owner(name_);
        return;
    }
    call_method(bus_.get(), {kBus, "ListNames", nullptr, G_VARIANT_TYPE("(as)")},
                cancellable_.get(), [this](GVariant* reply, const GError*) {
                    if (reply != nullptr) {
                        GVariantIter* names = nullptr;
                        g_variant_get(reply, "(as)", &names);
                        const gchar* listed = nullptr;
                        while (g_variant_iter_next(names, "&s", &listed)) {
                            // Each question raises asking_ before answered() below takes off the
                            // listing's own 1: with two names and their replies still to come it
                            // goes 1, 3, 2, 1, 0, and listed comes last.
                            if (matches(listed) && heard_.count(listed) == 0) ask_owner(listed);
                        }
                        g_variant_iter_free(names);
                    }
                    // Runs after a failed listing too, or listed would not be told.
                    answered();
                });
}

// The callbacks of unanswered calls hold this, so the calls are cancelled with it.
NameOwners::~NameOwners() { g_cancellable_cancel(cancellable_.get()); }

bool NameOwners::matches(const std::string& name) const {
    if (name == name_) return true;
    // For a.b the character at index 3 decides: '.' in a.b.c passes, 'c' in a.bc does not.
    return match_ == Match::Namespace && name.size() > name_.size() &&
           name.compare(0, name_.size(), name_) == 0 && name[name_.size()] == '.';
}

void NameOwners::ask_owner(const std::string& name) {
    ++asking_;
    call_method(bus_.get(),
                {kBus, "GetNameOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(s)")},
                cancellable_.get(), [this, name](GVariant* reply, const GError*) {
                    // No owner is an error; a change heard meanwhile is newer than the answer.
                    if (reply != nullptr && heard_.count(name) == 0) {
                        const gchar* owner = nullptr;
                        g_variant_get(reply, "(&s)", &owner);
                        change(name, owner);
                    }
                    answered();
                });
}

void NameOwners::answered() {
    if (asking_ == 0 || --asking_ > 0) return;
    if (told_.listed) told_.listed();
}

void NameOwners::owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
    auto* self = static_cast<NameOwners*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* name = nullptr;
    const gchar* owner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, nullptr, &owner);
    if (!self->matches(name)) return;
    // Marked also when the name lost its owner, so a late GetNameOwner answer cannot bring that
    // owner back.
    self->heard_.insert(name);
    self->change(name, owner);
}

// An empty owner means none, as in the signal. The map changes before the calls, so owners()
// already shows the new state in lost and got.
void NameOwners::change(const std::string& name, const std::string& owner) {
    const auto known = owners_.find(name);
    const bool had = known != owners_.end();
    if (had && known->second == owner) return;
    if (owner.empty()) {
        if (!had) return;
        owners_.erase(known);
    } else {
        owners_[name] = owner;
    }
    if (had && told_.lost) told_.lost(name);
    if (!owner.empty() && told_.got) told_.got(name, owner);
}

void NameOwners::bus_closed() {
    // Emptied first, so owners() holds nothing while lost is told.
    const std::map<std::string, std::string> gone = std::exchange(owners_, {});
    for (const auto& [name, owner] : gone) {
        if (told_.lost) told_.lost(name);
    }
    // No answer comes from a bus that went.
    if (asking_ == 0) return;
    // At 0 answered() returns early, so a late reply cannot tell listed a second time.
    asking_ = 0;
    if (told_.listed) told_.listed();
}
