// A stand-in media player on a private bus, written from the published MPRIS interface
// (org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player at /org/mpris/MediaPlayer2): its
// status as the calls and the test (a user at the player) leave it, told with PropertiesChanged,
// and every call it was asked, in order. And the players that are not as one would wish: one that
// may not pause, one that never answers, one that goes.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "private_bus.h"
#include "stand_in_service.h"

class FakeMediaPlayer {
public:
    struct Behaviour {
        std::string identity = "Stand-in Player";
        std::string status = "Playing";  // Playing, Paused or Stopped
        bool can_pause = true;
        bool can_control = true;
        bool answers = true;  // false: every call is taken and none answered, as by a hung player
        bool tells_changes = true;  // false: its status changes without PropertiesChanged
    };

    // name: its bus name, org.mpris.MediaPlayer2.something.
    FakeMediaPlayer(const PrivateBus& bus, const std::string& name, const Behaviour& behaviour);
    FakeMediaPlayer(const PrivateBus& bus, const std::string& name)
        : FakeMediaPlayer(bus, name, Behaviour{}) {}
    ~FakeMediaPlayer();
    FakeMediaPlayer(const FakeMediaPlayer&) = delete;
    FakeMediaPlayer& operator=(const FakeMediaPlayer&) = delete;

    bool ok() const { return ok_; }
    // Takes another name for the same player, as a player does with an instance's name.
    bool own(const std::string& name) { return service_ && service_->own(name); }
    const std::string& status() const { return behaviour_.status; }
    // Its methods by name, and its properties as "Get NAME" and "GetAll INTERFACE", in order.
    const std::vector<std::string>& calls() const { return calls_; }
    // The controls asked of it (Play, Pause, PlayPause, Stop), in order.
    std::vector<std::string> controls() const;
    // Calls taken and never answered.
    std::size_t unanswered() const { return unanswered_.size(); }

    // What a user at the player does: the status changes, and is told.
    void set_status(const std::string& status);
    // The player quits: it leaves the bus.
    void quit();

private:
    void call(const std::string& interface, const std::string& method, GVariant* parameters,
              GDBusMethodInvocation* invocation);
    void control(const std::string& method);
    GVariant* property(const std::string& interface, const std::string& name) const;
    GVariant* all_of(const std::string& interface) const;
    static void method_call(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                            const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer data);

    Behaviour behaviour_;
    std::unique_ptr<StandInService> service_;
    glib::NodeInfo node_;
    std::vector<guint> registrations_;
    std::vector<std::string> calls_;
    std::vector<glib::Object<GDBusMethodInvocation>> unanswered_;
    bool ok_ = false;
};
