// Whether the user is busy, from the desktop's signs: KDE's notification server and GNOME's
// session manager as stand-ins on a private bus, Xfce's real settings daemon, GNOME's setting
// through GSettings' memory backend. The busy watch's contract over each sign of the bus, and
// what is the signs' own (which desktop's switch counts, services that come and go).
#include "busy_signs.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "child_process.h"
#include "fake_notification_server.h"
#include "fake_session_manager.h"
#include "in_child.h"
#include "lock_and_busy_contract.h"
#include "scoped_env.h"
#include "silent_bus.h"
#include "test_dir.h"
#include "wait_until.h"
#include "xfconf_daemon.h"

namespace {

using namespace std::chrono_literals;

struct OnABus {
    explicit OnABus(const char* desktop) : desktop_name("XDG_CURRENT_DESKTOP", desktop) {}
    // Never the machine's dconf, whose shared bus connection would end the test with the bus.
    ScopedEnv backend{"GSETTINGS_BACKEND", "memory"};
    PrivateBus bus;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    ScopedEnv desktop_name;
};

struct Followed {
    int changes = 0;
    BusySigns signs;

    Followed() {
        signs.watch([this] { ++changes; });
    }
    bool settles() {
        return wait_until([&] { return signs.detectable().has_value(); });
    }
    bool becomes(bool busy) {
        return wait_until([&] { return signs.busy() == busy; });
    }
};

// Busy when the bus goes away: nothing can say otherwise any more, so nothing says busy.
TEST(BusySigns, TheBussSignsGoWithIt) {
    OnABus session("KDE");
    FakeNotificationServer server(session.bus, {}, false);
    Followed followed;
    ASSERT_TRUE(followed.settles());
    server.set_inhibited(true);
    ASSERT_TRUE(followed.becomes(true));
    session.bus.kill_daemon();
    EXPECT_TRUE(followed.becomes(false));
    EXPECT_EQ(followed.signs.detectable(), false);
}

// Flag 8 is the inhibitor that keeps the session from going idle, as a presentation or a video
// player sets it (the contract's sign); the others (log out, suspend) are no sign.
TEST(BusySigns, OnlyGnomesIdleInhibitorIsASign) {
    OnABus session("GNOME");
    FakeSessionManager manager(session.bus);
    ASSERT_TRUE(manager.ok());
    Followed followed;
    ASSERT_TRUE(followed.settles());
    const std::uint32_t suspend = manager.inhibit(4);
    wait_for(200ms);
    EXPECT_FALSE(followed.signs.busy());
    const std::uint32_t presentation = manager.inhibit(8 | 4);
    EXPECT_TRUE(followed.becomes(true));
    manager.uninhibit(suspend);
    wait_for(200ms);
    EXPECT_TRUE(followed.signs.busy());
    manager.uninhibit(presentation);
    EXPECT_TRUE(followed.becomes(false));
}

TEST(BusySigns, BusyWhileAnySignSaysSo) {
    OnABus session("KDE");
    FakeNotificationServer server(session.bus, {}, true);
    FakeSessionManager manager(session.bus);
    Followed followed;
    ASSERT_TRUE(followed.becomes(true));
    const std::uint32_t video = manager.inhibit(8);
    server.set_inhibited(false);
    wait_for(200ms);
    EXPECT_TRUE(followed.signs.busy());
    manager.uninhibit(video);
    EXPECT_TRUE(followed.becomes(false));
}

// A bus that takes the connection and never answers holds nothing up; GNOME's setting, which
// needs no bus, still tells.
TEST(BusySigns, NothingWaitsForASilentBus) {
    const SilentBus silent;
    ASSERT_TRUE(silent.ok());
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", silent.address().c_str());
    for (const char* desktop : {"KDE", "GNOME"}) {
        const ScopedEnv backend("GSETTINGS_BACKEND", "memory");
        const ScopedEnv desktop_name("XDG_CURRENT_DESKTOP", desktop);
        Followed followed;
        wait_for(300ms);
        EXPECT_FALSE(followed.signs.busy());
        // GSettings has answered; the bus's services are still being asked.
        EXPECT_EQ(followed.signs.detectable(),
                  std::string(desktop) == "GNOME" ? std::optional<bool>(true) : std::nullopt)
            << desktop;
    }
}

// KDE's server started after the timer (or restarted) is asked then; one that leaves takes its
// sign with it.
TEST(BusySigns, AServiceThatComesLaterOrLeaves) {
    OnABus session("KDE");
    Followed followed;
    ASSERT_TRUE(followed.settles());
    EXPECT_EQ(followed.signs.detectable(), false);
    auto server = std::make_unique<FakeNotificationServer>(
        session.bus, FakeNotificationServer::Behaviour{}, true);
    ASSERT_TRUE(followed.becomes(true));
    EXPECT_EQ(followed.signs.detectable(), true);
    server.reset();
    ASSERT_TRUE(followed.becomes(false));
    EXPECT_TRUE(wait_until([&] { return followed.signs.detectable() == false; }));
}

// Switched and reset, as Xfce's settings do it (the contract switches it on and off); another
// property of the channel, or of another channel, is no sign.
TEST(BusySigns, XfcesSwitchResetIsOffAndNothingElseIsASign) {
    OnABus session("XFCE");
    XfconfDaemon xfconf(session.bus);
    ASSERT_TRUE(xfconf.ok()) << xfconf.problem();
    Followed followed;
    ASSERT_TRUE(followed.settles());
    ASSERT_TRUE(xfconf.set("xfce4-notifyd", "/do-not-disturb", true));
    ASSERT_TRUE(followed.becomes(true));
    ASSERT_TRUE(xfconf.reset("xfce4-notifyd", "/do-not-disturb"));
    EXPECT_TRUE(followed.becomes(false));
    ASSERT_TRUE(xfconf.set("xfce4-notifyd", "/do-fade-animation", true));
    ASSERT_TRUE(xfconf.set("xfwm4", "/do-not-disturb", true));
    wait_for(200ms);
    EXPECT_FALSE(followed.signs.busy());
}

// The switch of a desktop the user no longer runs is not followed: left on, it would silence
// the timer for good.
TEST(BusySigns, XfcesSwitchOnlyOnXfce) {
    OnABus session("KDE");
    XfconfDaemon xfconf(session.bus);
    ASSERT_TRUE(xfconf.ok()) << xfconf.problem();
    ASSERT_TRUE(xfconf.set("xfce4-notifyd", "/do-not-disturb", true));
    Followed followed;
    ASSERT_TRUE(followed.settles());
    EXPECT_EQ(followed.signs.detectable(), false);
    EXPECT_FALSE(followed.signs.busy());
}

// GSettings chooses its backend and its schemas once for the process: each case in a child.
void banners_case(const char* desktop, bool on_gnome) {
    const ScopedEnv backend("GSETTINGS_BACKEND", "memory");
    const ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    const ScopedEnv desktop_name("XDG_CURRENT_DESKTOP", desktop);
    const glib::Object<GSettings> settings(g_settings_new("org.gnome.desktop.notifications"));
    Followed followed;
    ASSERT_TRUE(followed.settles());
    EXPECT_EQ(followed.signs.detectable(), on_gnome) << desktop;
    g_settings_set_boolean(settings.get(), "show-banners", FALSE);
    if (on_gnome) {
        EXPECT_TRUE(followed.becomes(true));
        g_settings_set_boolean(settings.get(), "show-banners", TRUE);
        EXPECT_TRUE(followed.becomes(false));
    } else {
        wait_for(200ms);
        EXPECT_FALSE(followed.signs.busy()) << desktop;
    }
}

TEST(BusySigns, GnomesBannersSettingOnGnomeOnly) {
    EXPECT_TRUE(passes_in_child([] { banners_case("GNOME", true); }));
    EXPECT_TRUE(passes_in_child([] { banners_case("ubuntu:GNOME", true); }));
    EXPECT_TRUE(passes_in_child([] { banners_case("KDE", false); }));
}

// Without the schema GSettings would end the program: it is looked up first. GSettings reads its
// schemas once per process, so the signs are read in a process of its own, never in a fork of this
// one, which has them from any test before (a GNOME desktop's signs read GNOME's setting).
TEST(BusySigns, WithoutGnomesSchemaThereIsNoSign) {
    const TestDir dir;
    std::filesystem::create_directories(dir.file("share/glib-2.0/schemas"));
    const std::map<std::string, std::string> gnome_without_a_bus = {
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"XDG_CURRENT_DESKTOP", "GNOME"},
        {"GSETTINGS_BACKEND", "memory"}};
    auto without_schema = gnome_without_a_bus;
    without_schema["XDG_DATA_DIRS"] = dir.file("share");
    without_schema["GSETTINGS_SCHEMA_DIR"] = dir.file("share/glib-2.0/schemas");
    ChildProcess missing({BUSY_SIGNS_ONCE_PATH}, {without_schema, "", "", -1});
    EXPECT_EQ(missing.read_line(10s), "detectable false busy false");
    EXPECT_EQ(missing.exit_code(), 0) << missing.errors();
    // And with the schema installed, the same reading tells the setting.
    ChildProcess installed({BUSY_SIGNS_ONCE_PATH}, {gnome_without_a_bus, "", "", -1});
    EXPECT_EQ(installed.read_line(10s), "detectable true busy false");
    EXPECT_EQ(installed.exit_code(), 0) << installed.errors();
}

// The busy watch's contract over each of the bus's signs, on the desktop that has it.
template <typename Desktop>
class SignDriver : public BusyWatchDriver {
public:
    BusyWatch& watch() override { return signs_; }
    void answer() override { EXPECT_TRUE(desktop_.ok()); }
    void set(bool busy) override { desktop_.set(busy); }
    void settle() override { wait_for(200ms); }

private:
    Desktop desktop_;
    BusySigns signs_;
};

struct KdesNotificationServer {
    OnABus session{"KDE"};
    FakeNotificationServer server{session.bus, {}, false};
    bool ok() const { return server.ok(); }
    void set(bool busy) { server.set_inhibited(busy); }
};

// On any desktop: a presentation keeps the session from going idle. GNOME's own setting is left
// out of this process (see above).
struct GnomesSessionManager {
    OnABus session{nullptr};
    FakeSessionManager manager{session.bus};
    std::uint32_t presentation = 0;
    bool ok() const { return manager.ok(); }
    void set(bool busy) {
        if (busy) {
            presentation = manager.inhibit(8);
        } else {
            manager.uninhibit(presentation);
        }
    }
};

struct XfcesSettingsDaemon {
    OnABus session{"XFCE"};
    XfconfDaemon xfconf{session.bus};
    bool ok() const { return xfconf.ok(); }
    void set(bool busy) { EXPECT_TRUE(xfconf.set("xfce4-notifyd", "/do-not-disturb", busy)); }
};

// Where nothing tells: a notification server without the property, as most are; no bus at all;
// none where the address says.
template <typename Place>
class NoSign : public BusyWatchPlace {
public:
    BusyWatch& watch() override { return signs_; }
    void settle() override { wait_for(200ms); }

private:
    Place place_;
    BusySigns signs_;
};

struct AServerWithoutInhibited {
    OnABus session{"XFCE"};
    FakeNotificationServer server{session.bus, {}};
};

struct NoBusAtAll {
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
    ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "KDE"};
};

struct NoBusAtItsAddress {
    TestDir dir;
    ScopedEnv address{"DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus-here")).c_str()};
    ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "KDE"};
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    BusySigns, BusyWatchContract,
    ::testing::Values(
        driver_named<BusyWatchDriver, SignDriver<KdesNotificationServer>>("KdesNotificationServer"),
        driver_named<BusyWatchDriver, SignDriver<GnomesSessionManager>>("GnomesSessionManager"),
        driver_named<BusyWatchDriver, SignDriver<XfcesSettingsDaemon>>("XfcesSettingsDaemon")),
    DriverName());
INSTANTIATE_TEST_SUITE_P(
    BusySigns, BusyWatchWithoutASign,
    ::testing::Values(
        driver_named<BusyWatchPlace, NoSign<AServerWithoutInhibited>>("AServerWithoutInhibited"),
        driver_named<BusyWatchPlace, NoSign<NoBusAtAll>>("NoBus"),
        driver_named<BusyWatchPlace, NoSign<NoBusAtItsAddress>>("NoBusAtItsAddress")),
    DriverName());
