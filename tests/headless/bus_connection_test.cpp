// The way every client of the desktop's services reaches them: connections of one's own to either
// bus, their end, calls with their answers and properties, against a stand-in service on a
// private bus.
#include "bus_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "bus_call.h"
#include "scoped_env.h"
#include "stand_in_service.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPlayerName = "org.example.Player";
// The interface given here must be the one named in the introspection below, since the service is
// registered and called by this same object.
constexpr BusObject kPlayer = {kPlayerName, "/org/example/Player", "org.example.Player"};
// Stop and Volume are left undeclared here: the tests below ask for them to see an unknown method
// and a missing property.
constexpr const char* kIntrospection = R"(<node><interface name="org.example.Player">
    <method name="Pause"/>
    <method name="Echo"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
    <property name="PlaybackStatus" type="s" access="read"/>
  </interface></node>)";

// A player that echoes, counts its pauses and says it plays.
struct Player {
    StandInService service;
    // Counted in the service itself, so a test can see that a call arrived even when its reply is
    // unusable or nobody waits for it.
    int pauses = 0;
    bool ok = false;

    explicit Player(const PrivateBus& bus) : service(bus) {
        // Both steps happen in the constructor, the object before the name: a caller that sees the
        // name owned finds the object already there. The method handler keeps this, so a Player
        // has to stay where it was built.
        service.serve(
            kPlayer.path, kIntrospection, kPlayer.interface,
            [this](const std::string& method, GVariant* parameters,
                   GDBusMethodInvocation* invocation) {
                if (method == "Pause") ++pauses;
                // Echo hands its argument tuple back as it came, which fits because both
                // directions are declared as one string. For Pause the null value makes an empty
                // reply.
                g_dbus_method_invocation_return_value(
                    invocation, method == "Echo" ? g_variant_ref(parameters) : nullptr);
            },
            [](const std::string& property) -> GVariant* {
                return property == "PlaybackStatus" ? g_variant_new_string("Playing") : nullptr;
            });
        ok = service.own(kPlayerName);
    }
};

// What open_bus told, once it has: nothing while it has not.
std::optional<OpenedBus> open_and_wait(MessageBus which) {
    // Stays empty if the wait below gives up, so callers check the optional first and the
    // connection inside it second.
    std::optional<OpenedBus> told;
    const glib::Object<GCancellable> cancellable(g_cancellable_new());
    open_bus(which, cancellable.get(), [&](OpenedBus opened) { told = std::move(opened); });
    wait_until([&] { return told.has_value(); });
    return told;
}

// Each row sets one bus's address variable and asks for that bus. An opened bus has a connection
// and an empty problem; a failed one has no connection and a problem that says why.
TEST(BusConnection, EitherBusOrWhyNot) {
    const PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const TestDir dir;
    // A socket path inside a fresh directory where nothing listens, so the address is well formed
    // and it is the connecting that fails.
    const std::string nothing_there = "unix:path=" + dir.file("no-bus");
    struct Case {
        MessageBus which;
        const char* variable;
        std::string address;
        const char* problem;  // nullptr: a connection; else part of why not
    } cases[] = {
        {MessageBus::Session, "DBUS_SESSION_BUS_ADDRESS", bus.address(), nullptr},
        {MessageBus::System, "DBUS_SYSTEM_BUS_ADDRESS", bus.address(), nullptr},
        {MessageBus::Session, "DBUS_SESSION_BUS_ADDRESS", "disabled:", "no session bus"},
        {MessageBus::Session, "DBUS_SESSION_BUS_ADDRESS", nothing_there, "Could not connect"},
        {MessageBus::System, "DBUS_SYSTEM_BUS_ADDRESS", nothing_there, "Could not connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.address);
        // Set anew in each round and gone at its end, so one row's address does not reach the
        // next.
        const ScopedEnv address(c.variable, c.address.c_str());
        const std::optional<OpenedBus> opened = open_and_wait(c.which);
        ASSERT_TRUE(opened.has_value()) << "never told";
        if (c.problem == nullptr) {
            ASSERT_TRUE(opened->connection) << opened->problem;
            EXPECT_EQ(opened->problem, "");
            // Its bus going away ends the connection, not the program.
            EXPECT_FALSE(g_dbus_connection_get_exit_on_close(opened->connection.get()));
        } else {
            EXPECT_FALSE(opened->connection);
            // Only a part is compared, as the rest of the message may vary with the address and
            // the system.
            EXPECT_NE(opened->problem.find(c.problem), std::string::npos) << opened->problem;
        }
    }
}

// Whoever asked and went is told nothing: neither the connection nor any answer.
TEST(BusConnection, AnAskerThatWentIsToldNothing) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    Player player(bus);
    ASSERT_TRUE(player.ok);
    // Opened with a cancellable of its own, so the cancelling below ends the three requests and
    // not the connection they use.
    const std::optional<OpenedBus> opened = open_and_wait(MessageBus::Session);
    ASSERT_TRUE(opened && opened->connection);

    // Shared by all three callbacks: a single late answer from any of them fails the test.
    bool told = false;
    {
        const glib::Object<GCancellable> cancellable(g_cancellable_new());
        open_bus(MessageBus::Session, cancellable.get(), [&](OpenedBus) { told = true; });
        call_method(opened->connection.get(), {kPlayer, "Pause"}, cancellable.get(),
                    [&](GVariant*, const GError*) { told = true; });
        read_property(opened->connection.get(), kPlayer, "PlaybackStatus", cancellable.get(),
                      [&](GVariant*) { told = true; });
        // Cancelled straight after the requests, before the test waits for anything. GIO still
        // completes a cancelled operation, with an error, and that error must not be passed on as
        // an answer either.
        g_cancellable_cancel(cancellable.get());
    }
    // That something does not happen cannot be waited for, so late answers get a fixed time to
    // show up.
    wait_for(300ms);
    EXPECT_FALSE(told);
}

TEST(BusConnection, AClosedWatchHearsTheBusGoOnceUnlessItWentFirst) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    const std::optional<OpenedBus> opened = open_and_wait(MessageBus::Session);
    ASSERT_TRUE(opened && opened->connection);
    int heard = 0;
    int heard_by_one_gone = 0;
    const ClosedWatch watch(opened->connection.get(), [&] { ++heard; });
    // Held by pointer so that it can be destroyed while the connection is still open; its callback
    // must then stay silent when the bus goes.
    auto gone =
        std::make_unique<ClosedWatch>(opened->connection.get(), [&] { ++heard_by_one_gone; });
    gone.reset();
    wait_for(100ms);
    EXPECT_EQ(heard, 0);
    bus.kill_daemon();
    EXPECT_TRUE(wait_until([&] { return heard > 0; }));
    // The wait above ends at the first call; this further time would let a second one raise the
    // count to 2.
    wait_for(100ms);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heard_by_one_gone, 0);
}

// The process's shared connection, for the libraries that take it themselves: while it is held,
// its bus going away ends nothing (this test's process would end with it).
TEST(BusConnection, TheSharedConnectionHeldOutlivesItsBus) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    std::optional<OpenedBus> opened;
    const glib::Object<GCancellable> cancellable(g_cancellable_new());
    open_shared_session_bus(cancellable.get(), [&](OpenedBus told) { opened = std::move(told); });
    ASSERT_TRUE(wait_until([&] { return opened.has_value(); }));
    ASSERT_TRUE(opened->connection) << opened->problem;
    // GIO gives the whole process one session connection while somebody holds it, so a library
    // asking for itself must get the very object opened above.
    const glib::Object<GDBusConnection> shared(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    EXPECT_EQ(shared.get(), opened->connection.get());
    bool closed = false;
    const ClosedWatch watch(shared.get(), [&] { closed = true; });
    bus.kill_daemon();
    EXPECT_TRUE(wait_until([&] { return closed; }));
    // Getting past this point is the check: GIO's shared connection by default ends the process
    // when its bus closes.
    wait_for(100ms);

    const ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::optional<OpenedBus> none;
    // The dead connection is still held by this test, yet a new request must report that there is
    // no bus and not hand the old one out.
    open_shared_session_bus(cancellable.get(), [&](OpenedBus told) { none = std::move(told); });
    ASSERT_TRUE(wait_until([&] { return none.has_value(); }));
    EXPECT_FALSE(none->connection);
    EXPECT_NE(none->problem.find("no session bus"), std::string::npos) << none->problem;
}

TEST(BusCall, AnswersErrorsAndProperties) {
    PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    Player player(bus);
    ASSERT_TRUE(player.ok);
    const std::optional<OpenedBus> opened = open_and_wait(MessageBus::Session);
    ASSERT_TRUE(opened && opened->connection);
    GDBusConnection* connection = opened->connection.get();
    const glib::Object<GCancellable> cancellable(g_cancellable_new());

    struct Answer {
        // Tells a call that was never answered from one answered with nothing, which leaves both
        // strings empty too.
        bool told = false;
        std::string reply;  // printed
        std::string error;
    };
    // Makes the call look synchronous: it waits until the callback has filled the local answer and
    // only then returns it.
    const auto ask = [&](const MethodCall& call, CallOptions options = {}) {
        Answer answer;
        call_method(
            connection, call, cancellable.get(),
            [&](GVariant* reply, const GError* error) {
                answer.told = true;
                // Printed without type annotations, so a tuple of one string reads ('text',) with
                // its trailing comma.
                if (reply != nullptr)
                    answer.reply = glib::String(g_variant_print(reply, FALSE)).get();
                if (error != nullptr) answer.error = error->message;
            },
            options);
        wait_until([&] { return answer.told; });
        return answer;
    };
    const Answer echoed =
        ask({kPlayer, "Echo", g_variant_new("(s)", "こんにちは"), G_VARIANT_TYPE("(s)")});
    EXPECT_EQ(echoed.reply, "('こんにちは',)");
    EXPECT_EQ(echoed.error, "");
    EXPECT_NE(ask({kPlayer, "Stop"}).error.find("UnknownMethod"), std::string::npos);
    // The wrong type of answer is no answer.
    EXPECT_EQ(ask({kPlayer, "Pause", nullptr, G_VARIANT_TYPE("(s)")}).reply, "");
    // Pause did run, although its empty reply did not fit the (s) asked for: the type check
    // concerns the answer, not the call.
    EXPECT_EQ(player.pauses, 1);

    // A call nobody waits for still arrives.
    call_method(connection, {kPlayer, "Pause"}, nullptr, nullptr);
    // With no callback to wait for, the service's own count going from 1 to 2 shows the arrival.
    EXPECT_TRUE(wait_until([&] { return player.pauses == 2; }));

    std::optional<std::string> status;
    std::optional<bool> missing;
    read_property(connection, kPlayer, "PlaybackStatus", cancellable.get(), [&](GVariant* value) {
        // A null value becomes a text of its own, so a failed read shows up in the comparison
        // below and is not mistaken for silence.
        status = value != nullptr ? g_variant_get_string(value, nullptr) : "(none)";
    });
    read_property(connection, kPlayer, "Volume", cancellable.get(),
                  [&](GVariant* value) { missing = value == nullptr; });
    // The two reads are under way together, so the test waits for both and relies on no order
    // between them.
    ASSERT_TRUE(wait_until([&] { return status && missing; }));
    EXPECT_EQ(*status, "Playing");
    EXPECT_TRUE(*missing);
}

// A service the bus can start (one that fails as it starts) is started for a call that allows it,
// and for no other.
TEST(BusCall, StartsAServiceOnlyWhenAllowed) {
    const TestDir data;
    std::filesystem::create_directories(data.file("dbus-1/services"));
    // The daemon finds startable services by such files under its data directories. This one's
    // program exits at once without taking the name, so a start that was tried can be told from
    // one that was not.
    write_file(data.file("dbus-1/services/org.example.Failing.service"),
               "[D-BUS Service]\nName=org.example.Failing\nExec=/bin/false\n");
    // Created after the service file is written, so the file is there when the daemon first looks.
    PrivateBus bus({true, {{"XDG_DATA_DIRS", data.path()}}, ""});
    ASSERT_TRUE(bus.ok()) << bus.problem();
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    const std::optional<OpenedBus> opened = open_and_wait(MessageBus::Session);
    ASSERT_TRUE(opened && opened->connection);
    const glib::Object<GCancellable> cancellable(g_cancellable_new());
    for (const bool start : {false, true}) {
        std::optional<std::string> error;
        call_method(opened->connection.get(),
                    {{"org.example.Failing", kPlayer.path, kPlayer.interface}, "Pause"},
                    cancellable.get(),
                    [&](GVariant*, const GError* failed) {
                        // The D-Bus error name is compared, not the message, because the name
                        // alone tells the two outcomes apart.
                        error = glib::String(g_dbus_error_get_remote_error(failed)).get();
                    },
                    {start, 10000});
        ASSERT_TRUE(wait_until([&] { return error.has_value(); }));
        // Without permission the bus only reports that nobody owns the name; with it, the program
        // is run and its failing exit comes back as the error.
        EXPECT_EQ(*error, start ? "org.freedesktop.DBus.Error.Spawn.ChildExited"
                                : "org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

}  // namespace
