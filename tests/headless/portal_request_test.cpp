// The portal request helper against a small stand-in portal on a private bus: the answer reaches
// the request whichever path the portal uses and whichever comes first, and a session nobody
// waits for any more is closed once the portal reports it.
#include "portal_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "glib_ptr.h"
#include "private_bus.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kAskInterface = "org.wbtimer.test.Asking";
constexpr const char* kSessionPath = "/org/freedesktop/portal/desktop/session/test/one";

// GDBus checks incoming calls against this description, so an Ask whose arguments do not have the
// signature (sa{sv}) is refused before method_call runs. The Response signal needs no entry here,
// because emitting a signal does not depend on a registered interface.
constexpr const char* kInterfaces = R"xml(<node>
  <interface name="org.wbtimer.test.Asking">
    <method name="Ask">
      <arg type="s" name="what" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>)xml";

// Runs the default main context in this thread until done() holds, and returns false once the
// timeout has passed. The portal's handlers and the client's callbacks are dispatched here, so
// neither side makes progress while a test is not spinning. done() is tested before the clock, so
// a condition that already holds succeeds even with a zero timeout.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The iteration does not block, since a blocking one could outlast the deadline when no
        // event comes. The short sleep keeps an idle wait from using a full core.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The condition is never met, so this takes the whole duration. Tests use it before checking that
// something did not happen, to give a stray message time to arrive.
void spin_for(std::chrono::milliseconds duration) {
    spin_until([] { return false; }, duration);
}

// Owns the portal's name and answers Ask as told: on the path the handle token gives or on one
// of its own, the Response before or after the call's reply, or only when released. The answer
// opens the session at kSessionPath, whose Close it records.
class StandInPortal {
public:
    // Tests fill this by position, so the order of the fields matters: {false, false, true, ""}
    // means the token path, no early Response, and hold.
    struct Behaviour {
        bool path_of_its_own = false;  // as portals older than the handle_token rule
        bool response_first = false;
        bool hold = false;  // answers at release()
        std::string error;  // a D-Bus error name Ask fails with
    };

    StandInPortal(const PrivateBus& bus, Behaviour behaviour)
        : behaviour_(std::move(behaviour)),
          node_(g_dbus_node_info_new_for_xml(kInterfaces, nullptr)),
          connection_(bus.connect()) {
        static const GDBusInterfaceVTable vtable = {
            &StandInPortal::method_call, nullptr, nullptr, {}};
        // The object carries a bare pointer to this as its user data, so its id is kept for the
        // destructor. Both objects are registered before the name is requested, so whoever finds
        // the name owned also finds them in place.
        objects_.push_back(g_dbus_connection_register_object(
            connection_.get(), portal::kObjectPath,
            g_dbus_node_info_lookup_interface(node_.get(), kAskInterface), &vtable, this, nullptr,
            nullptr));
        objects_.push_back(g_dbus_connection_register_object(
            connection_.get(), kSessionPath,
            g_dbus_node_info_lookup_interface(node_.get(), "org.freedesktop.portal.Session"),
            &vtable, this, nullptr, nullptr));
        const glib::Variant reply(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", portal::kBusName, 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    }
    ~StandInPortal() {
        // Must happen while connection_ is still alive, and before this object goes, or a later
        // call would reach method_call with a dangling pointer.
        for (const guint id : objects_) g_dbus_connection_unregister_object(connection_.get(), id);
    }

    // Needs an Ask already handled with hold set, since that is what fills held_path_. The path is
    // not cleared, so each further call emits the same Response again.
    void release() { respond(held_path_); }

    std::vector<std::string> calls;  // "Ask", "Close"
    // Borrowed from this object, and null until the first Ask has arrived.
    GVariant* parameters() const { return parameters_.get(); }

private:
    // Handles both registered objects and tells them apart by method name alone. Every way through
    // answers the invocation exactly once, as GDBus requires.
    static void method_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                            const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInPortal*>(data);
        self->calls.push_back(method);
        if (std::string(method) == "Close") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        // The arguments are only lent for the duration of the handler, so a reference is taken to
        // let the test read them later.
        self->parameters_.reset(g_variant_ref(parameters));
        if (!self->behaviour_.error.empty()) {
            g_dbus_method_invocation_return_dbus_error(invocation, self->behaviour_.error.c_str(),
                                                       "not for you");
            return;
        }
        // Turns the caller's unique name into a path element: ":1.42" loses its colon and becomes
        // "1_42", so with token_7 the path ends in "/request/1_42/token_7".
        std::string sender_element = sender + 1;
        std::replace(sender_element.begin(), sender_element.end(), '.', '_');
        const gchar* token = "";
        glib::Variant options(g_variant_get_child_value(parameters, 1));
        // The "&s" format lends a pointer into options, which therefore has to live until path is
        // built. Without the option the token stays empty.
        g_variant_lookup(options.get(), "handle_token", "&s", &token);
        const std::string path = std::string(portal::kObjectPath) + "/request/" + sender_element +
                                 "/" + (self->behaviour_.path_of_its_own ? "own_1" : token);
        // Messages leave one connection in the order they are sent, so emitting here puts the
        // Response ahead of the reply. Only a client that subscribed before knowing the reply can
        // catch it.
        if (self->behaviour_.response_first) self->respond(path);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        if (self->behaviour_.hold) {
            self->held_path_ = path;
        } else if (!self->behaviour_.response_first) {
            self->respond(path);
        }
    }

    // Emits a Response with code 0 to every subscriber of the path. A signal is not stored, so one
    // sent before the client listens is lost. g_variant_new ends the builder and the emit call
    // takes the floating value, so nothing is left to free.
    void respond(const std::string& path) {
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&results, "{sv}", "session_handle",
                              g_variant_new_object_path(kSessionPath));
        g_dbus_connection_emit_signal(connection_.get(), nullptr, path.c_str(),
                                      "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", 0u, &results), nullptr);
    }

    Behaviour behaviour_;
    glib::NodeInfo node_;
    glib::Object<GDBusConnection> connection_;
    std::vector<guint> objects_;
    glib::Variant parameters_;
    std::string held_path_;
};

// What a request's callback saw, kept beyond it.
struct Seen {
    PortalAnswer::End end;
    guint32 code;
    std::string session;
    std::string error;
};

class PortalRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.ok()) << bus_.problem();
        client_.reset(bus_.connect());
        ASSERT_TRUE(client_);
    }

    // The callback writes to seen_ through this, so the returned request must not outlive the
    // fixture. The tests keep it in a local variable, which goes before the fixture does.
    std::unique_ptr<PortalRequest> ask(guint answer_seconds, bool opens_session) {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "colour", g_variant_new_string("blue"));
        return std::make_unique<PortalRequest>(
            client_.get(),
            PortalRequest::Call{kAskInterface, "Ask", g_variant_new("(s)", "time"),
                                g_variant_builder_end(&options), "token_7", answer_seconds,
                                opens_session},
            [this](const PortalAnswer& answer) {
                Seen seen{answer.end, answer.code, "", ""};
                if (answer.results != nullptr)
                    seen.session = portal::session_handle_of(answer.results).value_or("");
                if (answer.error != nullptr) {
                    // Returns a newly allocated string, or null when the error did not come from
                    // the other side of the bus; seen.error is then empty.
                    const glib::String name(g_dbus_error_get_remote_error(answer.error));
                    seen.error = name ? name.get() : "";
                }
                seen_.push_back(seen);
            });
    }

    // Members are destroyed in reverse order, so the client connection is let go before the bus it
    // is connected to.
    PrivateBus bus_;
    glib::Object<GDBusConnection> client_;
    std::vector<Seen> seen_;
};

struct AnswerCase {
    const char* name;
    bool path_of_its_own;
    bool response_first;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. An own path with the Response first is left out, because the client could not yet
// know where to listen.
const AnswerCase kAnswers[] = {
    {"on_the_token_path", false, false},
    {"overtaking_the_reply", false, true},
    {"on_a_path_of_the_portals_own", true, false},
};

class PortalRequestAnswers : public PortalRequestTest,
                             public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PortalRequestAnswers, TheResponseReachesTheRequestOnce) {
    const AnswerCase& c = GetParam();
    // A path of the portal's own is known only from the call's reply, so the request can listen
    // there only after that: this portal says its answer until it is heard (also a test that it
    // is taken once).
    StandInPortal portal(bus_, {c.path_of_its_own, c.response_first, c.path_of_its_own, ""});
    auto request = ask(10, true);
    EXPECT_TRUE(seen_.empty()) << "never answered from inside the constructor";
    // At most 100 rounds of 100 ms, about ten seconds. On an own path the portal holds its answer,
    // so each round without a result sends it once more.
    for (int round = 0; round < 100 && seen_.empty(); ++round) {
        spin_until([&] { return !seen_.empty(); }, 100ms);
        if (c.path_of_its_own && seen_.empty()) portal.release();
    }
    ASSERT_FALSE(seen_.empty());
    // A second Response after the answer was taken: the size check below fails if the callback
    // runs again.
    if (c.path_of_its_own) portal.release();
    spin_for(100ms);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].end, PortalAnswer::End::Response);
    EXPECT_EQ(seen_[0].code, 0u);
    EXPECT_EQ(seen_[0].session, kSessionPath);

    // The leading arguments, then the options with the handle token added to the given ones.
    ASSERT_NE(portal.parameters(), nullptr);
    const gchar* what = nullptr;
    const gchar* token = nullptr;
    const gchar* colour = nullptr;
    glib::Variant options;
    GVariant* raw = nullptr;
    // "&s" lends the string, while "@a{sv}" hands over a new reference, which options takes so
    // that it is released.
    g_variant_get(portal.parameters(), "(&s@a{sv})", &what, &raw);
    options.reset(raw);
    EXPECT_STREQ(what, "time");
    ASSERT_TRUE(g_variant_lookup(options.get(), "handle_token", "&s", &token));
    EXPECT_STREQ(token, "token_7");
    ASSERT_TRUE(g_variant_lookup(options.get(), "colour", "&s", &colour));
    EXPECT_STREQ(colour, "blue");
    // Answered, the session is the owner's: the request's end does not close it.
    request.reset();
    // A wrongly sent Close would need this time to reach the portal and show up in calls.
    spin_for(100ms);
    EXPECT_EQ(portal.calls, std::vector<std::string>{"Ask"});
}

INSTANTIATE_TEST_SUITE_P(Portals, PortalRequestAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalRequestTest, AFailedCallEndsTheRequestWithTheError) {
    StandInPortal portal(bus_, {false, false, false, "org.freedesktop.portal.Error.NotAllowed"});
    const auto request = ask(10, true);
    ASSERT_TRUE(spin_until([&] { return !seen_.empty(); }));
    EXPECT_EQ(seen_[0].end, PortalAnswer::End::CallError);
    EXPECT_EQ(seen_[0].error, "org.freedesktop.portal.Error.NotAllowed");
}

struct GiveUpCase {
    const char* name;
    bool destroyed;  // the owner destroys the request; otherwise its time runs out
    bool opens_session;
};

void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

const GiveUpCase kGiveUps[] = {
    {"out_of_time", false, true},
    {"destroyed", true, true},
    {"out_of_time_without_a_session", false, false},
};

class PortalRequestGivenUp : public PortalRequestTest,
                             public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(PortalRequestGivenUp, ASessionThatComesLaterIsClosed) {
    const GiveUpCase& c = GetParam();
    StandInPortal portal(bus_, {false, false, true, ""});
    // The session may take as long again after the request is given up.
    auto request = ask(2, c.opens_session);
    // Ask has to reach the portal first: release() needs its path, and calls.back() below needs an
    // entry.
    ASSERT_TRUE(spin_until([&] { return !portal.calls.empty(); }));
    if (c.destroyed) {
        request.reset();
        spin_for(100ms);
        EXPECT_TRUE(seen_.empty());
    } else {
        // The request's own limit of 2 seconds lies well inside the default wait of 10 seconds.
        ASSERT_TRUE(spin_until([&] { return !seen_.empty(); }));
        EXPECT_EQ(seen_[0].end, PortalAnswer::End::NoAnswer);
    }
    portal.release();
    if (c.opens_session) {
        // Takes two trips over the bus: the late Response to the client, then its Close back to
        // the portal.
        EXPECT_TRUE(spin_until([&] { return portal.calls.back() == "Close"; }));
    } else {
        spin_for(200ms);
        EXPECT_EQ(portal.calls, std::vector<std::string>{"Ask"});
    }
    // A request that ran out of time has already reported once, and a destroyed one not at all;
    // the late Response must not add another report.
    EXPECT_LE(seen_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, PortalRequestGivenUp, ::testing::ValuesIn(kGiveUps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortalSessionHandle, IsReadAsAStringOrAnObjectPath) {
    const struct {
        GVariant* value;
        std::optional<std::string> handle;
    } cases[] = {
        {g_variant_new_string("/a/b"), "/a/b"},
        {g_variant_new_object_path("/a/c"), "/a/c"},
        {g_variant_new_uint32(4), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        // The null case leaves the key out, so it tests an empty dictionary. In the other cases
        // the builder takes over the floating value.
        if (c.value != nullptr) g_variant_builder_add(&results, "{sv}", "session_handle", c.value);
        const glib::Variant built = glib::sink(g_variant_builder_end(&results));
        EXPECT_EQ(portal::session_handle_of(built.get()), c.handle);
    }
}

}  // namespace
