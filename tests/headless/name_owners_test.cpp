// The owners of bus names followed, as a client follows a service (one name) or every media
// player (a namespace), against connections of the test's own on a private bus.
#include "name_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "private_bus.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

// A connection of its own, which owns names for the test.
class NameHolder {
public:
    explicit NameHolder(const PrivateBus& bus) : connection_(bus.connect()) {}
    ~NameHolder() {
        if (connection_) g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    }
    NameHolder(const NameHolder&) = delete;
    NameHolder& operator=(const NameHolder&) = delete;

    std::string unique_name() const { return g_dbus_connection_get_unique_name(connection_.get()); }
    // RequestName with the bus's flags (1 allows another to replace it, 2 replaces the owner);
    // whether it owns the name now.
    bool take(const std::string& name, guint32 flags = 0) {
        const glib::Variant reply(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name.c_str(), flags),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
        guint32 answer = 0;
        if (reply) g_variant_get(reply.get(), "(u)", &answer);
        return answer == 1;
    }

private:
    glib::Object<GDBusConnection> connection_;
};

// What a NameOwners told, in order: "got NAME OWNER" or "lost NAME"; and how much of that had
// been told when it said the names of the start were all told.
struct Followed {
    std::vector<std::string> told;
    std::vector<std::size_t> listed_after;
    std::optional<NameOwners> owners;

    Followed(GDBusConnection* bus, const std::string& name, NameOwners::Match match) {
        owners.emplace(
            bus, name, match,
            NameOwners::Told{[this](const std::string& got, const std::string& owner) {
                                 told.push_back("got " + got + " " + owner);
                             },
                             [this](const std::string& lost) { told.push_back("lost " + lost); },
                             [this] { listed_after.push_back(told.size()); }});
    }
    bool hears(std::size_t count) {
        return wait_until([&] { return told.size() >= count; });
    }
};

TEST(NameOwners, OneNameGotLostAndPassedOn) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const glib::Object<GDBusConnection> client(bus.connect());
    const std::string name = "org.example.Notifications";
    auto first = std::make_unique<NameHolder>(bus);
    ASSERT_TRUE(first->take(name, 1));
    const std::string first_owner = first->unique_name();

    Followed followed(client.get(), name, NameOwners::Match::Name);
    ASSERT_TRUE(followed.hears(1));
    EXPECT_EQ(followed.told, std::vector<std::string>{"got " + name + " " + first_owner});
    EXPECT_EQ(followed.owners->owners().at(name), first_owner);

    // Another that takes it over: the first owner's is lost, the second's got.
    NameHolder second(bus);
    NameHolder elsewhere(bus);
    ASSERT_TRUE(elsewhere.take(name + "2"));
    ASSERT_TRUE(second.take(name, 2));
    ASSERT_TRUE(followed.hears(3));
    EXPECT_EQ(followed.told[1], "lost " + name);
    EXPECT_EQ(followed.told[2], "got " + name + " " + second.unique_name());
    first.reset();
    wait_for(100ms);
    EXPECT_EQ(followed.told.size(), 3u) << "neither the first's leaving nor another name";

    // Not there at the start: told when it comes.
    Followed later(client.get(), "org.example.Later", NameOwners::Match::Name);
    wait_for(100ms);
    EXPECT_TRUE(later.told.empty());
    ASSERT_TRUE(second.take("org.example.Later"));
    ASSERT_TRUE(later.hears(1));
    EXPECT_EQ(later.told[0], "got org.example.Later " + second.unique_name());
}

TEST(NameOwners, EveryNameOfANamespaceTillTheBusGoes) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const glib::Object<GDBusConnection> client(bus.connect());
    const std::string space = "org.example.MediaPlayer2";
    NameHolder players(bus);
    ASSERT_TRUE(players.take(space + ".vlc"));
    ASSERT_TRUE(players.take(space + ".mpv.instance42"));
    ASSERT_TRUE(players.take(space + "Elsewhere"));
    const std::string owner = players.unique_name();

    Followed followed(client.get(), space, NameOwners::Match::Namespace);
    ASSERT_TRUE(followed.hears(2));
    wait_for(100ms);
    std::vector<std::string> at_start = followed.told;
    std::sort(at_start.begin(), at_start.end());
    EXPECT_EQ(at_start, (std::vector<std::string>{"got " + space + ".mpv.instance42 " + owner,
                                                  "got " + space + ".vlc " + owner}));
    // Said once, after both: what is got from now on came later.
    EXPECT_EQ(followed.listed_after, std::vector<std::size_t>{2});
    EXPECT_TRUE(followed.owners->is_listed());

    auto later = std::make_unique<NameHolder>(bus);
    ASSERT_TRUE(later->take(space + ".rhythmbox"));
    ASSERT_TRUE(later->take(space + "s.other"));
    ASSERT_TRUE(followed.hears(3));
    EXPECT_EQ(followed.told[2], "got " + space + ".rhythmbox " + later->unique_name());
    later.reset();
    ASSERT_TRUE(followed.hears(4));
    EXPECT_EQ(followed.told[3], "lost " + space + ".rhythmbox");
    EXPECT_EQ(followed.owners->owners().size(), 2u);

    // The bus going takes every owner with it.
    bus.kill_daemon();
    ASSERT_TRUE(followed.hears(6));
    std::vector<std::string> at_end(followed.told.begin() + 4, followed.told.end());
    std::sort(at_end.begin(), at_end.end());
    EXPECT_EQ(at_end, (std::vector<std::string>{"lost " + space + ".mpv.instance42",
                                                "lost " + space + ".vlc"}));
    EXPECT_TRUE(followed.owners->owners().empty());
    EXPECT_EQ(followed.listed_after, std::vector<std::size_t>{2}) << "said once only";
}

// The start's names are all told where there are none, and on a bus that went before it could
// answer: nothing waits for a listing that cannot come.
TEST(NameOwners, ListedWithNoneAndWhenTheBusGoes) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const glib::Object<GDBusConnection> client(bus.connect());
    for (const auto match : {NameOwners::Match::Name, NameOwners::Match::Namespace}) {
        Followed none(client.get(), "org.example.Nobody", match);
        ASSERT_TRUE(wait_until([&] { return !none.listed_after.empty(); }));
        EXPECT_EQ(none.listed_after, std::vector<std::size_t>{0});
        EXPECT_TRUE(none.told.empty());
    }

    Followed cut_off(client.get(), "org.example.MediaPlayer2", NameOwners::Match::Namespace);
    bus.kill_daemon();
    ASSERT_TRUE(wait_until([&] { return !cut_off.listed_after.empty(); }));
    EXPECT_EQ(cut_off.listed_after.size(), 1u);
}

}  // namespace
