// A stand-in for GNOME's session manager on a private session bus, written from the published
// interface (org.gnome.SessionManager at /org/gnome/SessionManager): Inhibit and Uninhibit, the
// InhibitedActions property (the flags of every inhibitor in place: 1 log out, 2 switch user,
// 4 suspend, 8 idle) with PropertiesChanged, InhibitorAdded and InhibitorRemoved.
#pragma once

#include <cstdint>
#include <map>

#include "private_bus.h"
#include "stand_in_service.h"

class FakeSessionManager {
public:
    explicit FakeSessionManager(const PrivateBus& session_bus);
    bool ok() const { return ok_; }

    // As a program's Inhibit call does it; the cookie to lift it with.
    std::uint32_t inhibit(std::uint32_t flags);
    void uninhibit(std::uint32_t cookie);

private:
    std::uint32_t inhibited() const;
    void tell(const std::string& signal, std::uint32_t cookie);

    StandInService service_;
    std::map<std::uint32_t, std::uint32_t> inhibitors_;  // cookie, flags
    std::uint32_t last_cookie_ = 0;
    bool ok_ = false;
};
