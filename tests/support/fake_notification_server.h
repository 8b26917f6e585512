// A stand-in notification server on a private bus, written from the published Desktop
// Notifications interface (org.freedesktop.Notifications): it keeps what clients ask and answers as
// told, for the paths a real server here never takes: one without actions or with markup, one that
// refuses, and signals sent to everyone, as some servers send them; and KDE's do-not-disturb,
// its Inhibited property with PropertiesChanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "private_bus.h"
#include "stand_in_service.h"

class FakeNotificationServer {
public:
    struct Behaviour {
        std::vector<std::string> capabilities = {"actions", "body"};
        bool refuse = false;  // Notify fails
    };

    struct Shown {
        std::uint32_t replaces_id = 0;
        std::string app_name;
        std::string app_icon;
        std::string summary;
        std::string body;
        std::vector<std::pair<std::string, std::string>> actions;  // key, label
        std::string desktop_entry;
        int urgency = -1;
        bool suppress_sound = false;
        std::int32_t expire_timeout = -2;
        std::uint32_t id = 0;  // what the server answered
    };

    // inhibited: the property Inhibited, as KDE's server has it, with that value; most have none.
    FakeNotificationServer(const PrivateBus& bus, const Behaviour& behaviour,
                           std::optional<bool> inhibited = std::nullopt);
    bool ok() const { return ok_; }

    // Every Notify, in order, and the ids CloseNotification was asked to close.
    std::vector<Shown> shown;
    std::vector<std::uint32_t> closed;
    // The notifications open now.
    std::vector<std::uint32_t> open;

    // A user pressed a button of notification id; the signal goes to everyone on the bus.
    void invoke(std::uint32_t id, const std::string& key);
    // The notification went away by itself (reason 1: it expired).
    void expire(std::uint32_t id);
    // Do-not-disturb switched, told with PropertiesChanged; for a server made with the property.
    void set_inhibited(bool inhibited);

private:
    void notify(GVariant* parameters, GDBusMethodInvocation* call);

    Behaviour behaviour_;
    std::optional<bool> inhibited_;
    StandInService service_;
    std::uint32_t last_id_ = 0;
    bool ok_ = false;
};
