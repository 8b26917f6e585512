// Stand-ins for what tells a program that the session is locked, written from the published
// interfaces: logind on a private "system" bus (org.freedesktop.login1: the Manager's GetSession
// and GetSessionByPID, one session with the Lock and Unlock signals and the LockedHint property),
// and a screen saver on a private session bus (org.freedesktop.ScreenSaver or
// org.gnome.ScreenSaver: GetActive, ActiveChanged and Lock). logind itself cannot run here.
#pragma once

#include <string>
#include <vector>

#include "private_bus.h"
#include "stand_in_service.h"

class FakeLogin {
public:
    struct Behaviour {
        std::string session_id = "7";  // what GetSession knows
        bool knows_pid = true;         // GetSessionByPID finds any process's session
        bool locked_hint = false;      // at the start
    };

    FakeLogin(const PrivateBus& system_bus, const Behaviour& behaviour);

    bool ok() const { return ok_; }
    static constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_37";

    // As `loginctl lock-session` and a screen locker do it: logind sends Lock, the locker locks
    // and sets the hint.
    void lock();
    void unlock();
    // Only the hint changes, as with a locker that locks on its own and tells logind.
    void set_locked_hint(bool locked);

    // The Manager's calls, in order: "GetSession 7", "GetSessionByPID".
    std::vector<std::string> calls;

private:
    Behaviour behaviour_;
    StandInService service_;
    bool ok_ = false;
};

class FakeScreenSaver {
public:
    enum class Kind { Freedesktop, Gnome };
    FakeScreenSaver(const PrivateBus& session_bus, Kind kind);

    bool ok() const { return ok_; }
    void set_active(bool active);
    bool active() const { return active_; }

private:
    std::string name_;
    std::string path_;
    bool active_ = false;
    StandInService service_;
    bool ok_ = false;
};
