/*
 * Folds the readings of several signs into one busy flag and one answer to whether busyness can be
 * told here at all. watch makes the signs that need no bus and then asks for the session bus;
 * bus_opened appends those that live on it, and bus_gone takes them off again. The signs share one
 * way back, sign_changed, which goes through all the readings anew and calls the owner only when
 * the result differs from the last one.
 */
#include "busy_signs.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gnome_banners.h"
#include "service_property.h"
#include "xfce_do_not_disturb.h"

namespace {

// Whether XDG_CURRENT_DESKTOP (a list such as "ubuntu:GNOME") names the desktop.
bool running_desktop(const std::string& wanted) {
    // Null when the variable is unset, which must not reach the string stream. With "ubuntu:GNOME"
    // the loop compares "ubuntu", then "GNOME", ignoring case.
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::istringstream names(value != nullptr ? value : "");
    std::string name;
    while (std::getline(names, name, ':')) {
        if (g_ascii_strcasecmp(name.c_str(), wanted.c_str()) == 0) return true;
    }
    return false;
}

}  // namespace

BusySigns::BusySigns(std::vector<SignMaker> more) : more_(std::move(more)) {}

BusySigns::~BusySigns() {
    // The request for the bus calls back into this object, so it is cancelled before any member
    // goes.
    g_cancellable_cancel(cancellable_.get());
    signs_.clear();
}

void BusySigns::watch(std::function<void()> changed) {
    if (watching_) return;
    watching_ = true;
    changed_ = std::move(changed);
    const auto told = [this] { sign_changed(); };
    if (running_desktop("GNOME")) signs_.push_back(std::make_unique<GnomeBanners>(told));
    for (const SignMaker& make : more_) {
        if (auto sign = make(told)) signs_.push_back(std::move(sign));
    }
    open_bus(MessageBus::Session, cancellable_.get(),
             [this](OpenedBus opened) { bus_opened(std::move(opened.connection)); });
    // What those signs read already stands, whatever the bus does.
    sign_changed();
}

void BusySigns::bus_opened(glib::Object<GDBusConnection> bus) {
    // Set even when no connection came, since sign_changed counts an unanswered bus as still
    // asking and could otherwise never settle on false.
    bus_asked_ = true;
    bus_ = std::move(bus);
    if (bus_) {
        bus_closed_ = std::make_unique<ClosedWatch>(bus_.get(), [this] { bus_gone(); });
        // With two signs made by watch this is 2, and bus_gone erases from index 2 on. Signs added
        // later must therefore go behind the bus's, and only if they are to leave with it.
        bus_signs_from_ = signs_.size();
        const auto told = [this] { sign_changed(); };
        signs_.push_back(std::make_unique<ServiceProperty>(
            bus_.get(), ServiceProperty::kNotificationsInhibited, told));
        signs_.push_back(std::make_unique<ServiceProperty>(
            bus_.get(), ServiceProperty::kSessionIdleInhibited, told));
        if (running_desktop("XFCE"))
            signs_.push_back(std::make_unique<XfceDoNotDisturb>(bus_.get(), told));
    }
    sign_changed();
}

// A sign read last before its bus went would hold a notice for good.
void BusySigns::bus_gone() {
    signs_.erase(signs_.begin() + static_cast<std::ptrdiff_t>(bus_signs_from_), signs_.end());
    sign_changed();
}

void BusySigns::sign_changed() {
    bool busy = false;
    bool answered = false;
    bool asking = !bus_asked_;
    for (const auto& sign : signs_) {
        const BusyReading reading = sign->reading();
        busy = busy || reading == BusyReading::Busy;
        answered = answered || reading == BusyReading::Busy || reading == BusyReading::Clear;
        asking = asking || reading == BusyReading::Asking;
    }
    // One sign that answers is enough for true, even while others are asking. Absent beside Asking
    // stays empty; false needs the bus asked and no sign either answering or asking.
    const std::optional<bool> detectable = answered ? std::optional<bool>(true)
                                           : asking ? std::nullopt
                                                    : std::optional<bool>(false);
    // The members start as not busy and undecided, so a call made while everything is still asking
    // tells the owner nothing.
    if (busy == busy_ && detectable == detectable_) return;
    busy_ = busy;
    detectable_ = detectable;
    if (changed_) changed_();
}

bool BusySigns::busy() const { return busy_; }

std::optional<bool> BusySigns::detectable() const { return detectable_; }
