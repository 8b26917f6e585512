// The shortcuts portal client against a stand-in portal on a private bus: the order of calls,
// what they carry, each kind of answer, and signals that are not the client's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "fake_shortcuts_portal.h"
#include "portal_shortcuts.h"
#include "private_bus.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

// Gives each test its own private bus, one client connection on it, and recorders for what the
// client reports. A test starts a portal first, then calls bind() or client(), and compares the
// portal's recorded calls with actions_ and results_.
class PortalProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.ok()) << bus_.problem();
        client_bus_ = bus_.connect();
        ASSERT_NE(client_bus_, nullptr);
    }
    // The client goes first: it works on client_bus_, and its callbacks write into this fixture.
    // The connection is released last, and checked for null because SetUp can stop before it is
    // made.
    void TearDown() override {
        client_.reset();
        portal_.reset();
        wait_for(50ms);  // lets GDBus drop what the client left behind
        if (client_bus_ != nullptr) g_object_unref(client_bus_);
    }

    // The new portal is built before the assignment destroys the one held, so a test that restarts
    // the portal resets portal_ first; otherwise both would exist at once. The returned reference
    // is good only until portal_ is reset or replaced.
    FakeShortcutsPortal& start_portal(const FakeShortcutsPortal::Behaviour& behaviour) {
        portal_ = std::make_unique<FakeShortcutsPortal>(bus_, behaviour);
        EXPECT_TRUE(portal_->ok());
        return *portal_;
    }

    // The path a portal gives the client's session.
    std::string session_path() const {
        // A unique name such as ":1.42" loses its colon here and its dot below, giving "1_42" as
        // the path element. The path is computed because a refused session may leave no handle to
        // read from the portal.
        std::string sender = g_dbus_connection_get_unique_name(client_bus_) + 1;
        std::replace(sender.begin(), sender.end(), '.', '_');
        return "/org/freedesktop/portal/desktop/session/" + sender + "/wbtimer";
    }

    // The client is made at the first call, so it meets whatever portal the test has started by
    // then. After client_.reset() the next call makes a new one that reports into the same
    // vectors.
    PortalShortcuts& client() {
        if (!client_) {
            client_ = std::make_unique<PortalShortcuts>(
                client_bus_, [this](HotKeyAction action) { actions_.push_back(action); },
                [this](const PortalResult& result) { results_.push_back(result); });
        }
        return *client_;
    }

    // Binds and waits for the answer. Results pile up over a test, so it waits for one more than
    // before the call and returns the newest; nullopt means that none came in time.
    std::optional<PortalResult> bind(unsigned modifiers) {
        const std::size_t before = results_.size();
        client().bind(modifiers);
        if (!wait_until([&] { return results_.size() > before; })) return std::nullopt;
        return results_.back();
    }

    // Declared first and so destroyed last, after the members that work over this bus.
    PrivateBus bus_;
    GDBusConnection* client_bus_ = nullptr;
    std::unique_ptr<FakeShortcutsPortal> portal_;
    std::unique_ptr<PortalShortcuts> client_;
    std::vector<HotKeyAction> actions_;
    std::vector<PortalResult> results_;
};

// One way a desktop may answer a bind that succeeds, with the exact calls the client should then
// make.
struct FlavourCase {
    const char* name;
    bool registry;
    // The shortcuts sent along with CreateSession are already bound by it, so no BindShortcuts may
    // follow.
    bool bound_with_session;
    // The response signal comes before the reply to the call that asked for it, so a client that
    // starts listening only after the reply would miss it.
    bool response_before_reply;
    std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FlavourCase& c, std::ostream* os) { *os << c.name; }

const FlavourCase kFlavours[] = {
    {"binds_in_bind_shortcuts",
     true,
     false,
     false,
     {"Register org.wbtimer.timer", "CreateSession", "BindShortcuts"}},
    {"response_overtakes_reply",
     true,
     false,
     true,
     {"Register org.wbtimer.timer", "CreateSession", "BindShortcuts"}},
    {"no_registry", false, false, false, {"CreateSession", "BindShortcuts"}},
    // Asking such a desktop to bind again would only open its shortcut settings.
    {"binds_with_the_session", false, true, false, {"CreateSession"}},
};

class PortalFlavours : public PortalProtocol, public ::testing::WithParamInterface<FlavourCase> {};

TEST_P(PortalFlavours, BindsTheFourShortcutsWithTheirPreferences) {
    const FlavourCase& c = GetParam();
    FakeShortcutsPortal::Behaviour behaviour;
    behaviour.registry = c.registry;
    behaviour.bound_with_session = c.bound_with_session;
    behaviour.response_before_reply = c.response_before_reply;
    FakeShortcutsPortal& portal = start_portal(behaviour);

    const auto result = bind(hotkey::kControl | hotkey::kAlt);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->outcome, PortalOutcome::Bound) << result->reason;
    EXPECT_TRUE(client().is_bound());
    EXPECT_EQ(portal.calls, c.calls);

    EXPECT_EQ(portal.session_token, "wbtimer");
    // Each row is id, description and preferred trigger. The id contains the trigger, so another
    // modifier set gives other ids: Alt alone makes "timer-1@ALT+1".
    const std::vector<std::vector<std::string>> offered = {
        {"timer-1@CTRL+ALT+1", "タイマー1を開始", "CTRL+ALT+1"},
        {"timer-2@CTRL+ALT+2", "タイマー2を開始", "CTRL+ALT+2"},
        {"timer-3@CTRL+ALT+3", "タイマー3を開始", "CTRL+ALT+3"},
        {"pause-resume@CTRL+ALT+9", "タイマーの一時停止・再開", "CTRL+ALT+9"},
    };
    // Flattens the portal's records into plain strings, which compare with the table above and
    // print readably when they differ.
    const auto rows = [](const std::vector<FakeShortcutsPortal::Shortcut>& list) {
        std::vector<std::vector<std::string>> out;
        for (const auto& s : list) out.push_back({s.id, s.description, s.trigger});
        return out;
    };
    // The shortcuts go along with the session request in every flavour, since the client cannot
    // know beforehand which desktops bind them there.
    EXPECT_EQ(rows(portal.session_shortcuts), offered);
    if (!c.bound_with_session) {
        EXPECT_EQ(rows(portal.bind_shortcuts), offered);
    }

    ASSERT_EQ(result->bound.size(), 4u);
    const HotKeyAction order[] = {HotKeyAction::start(Preset::Work),
                                  HotKeyAction::start(Preset::ShortBreak),
                                  HotKeyAction::start(Preset::LongBreak), HotKeyAction::toggle()};
    // The client must report the trigger the portal answered with, not the one it asked for:
    // "CTRL+ALT+1" comes back as "<CTRL+ALT+1>".
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result->bound[i].action, order[i]);
        EXPECT_EQ(result->bound[i].trigger, "<" + offered[i][2] + ">");
    }
}

// The case's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Portals, PortalFlavours, ::testing::ValuesIn(kFlavours),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    // Changes a default Behaviour, so that each row states only what departs from a portal that
    // binds.
    std::function<void(FakeShortcutsPortal::Behaviour&)> set_up;
    PortalOutcome outcome;
    bool session_closed;  // the session the portal had opened was closed again
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Response 1 is a refusal and 2 a failure, for the session and for the binding alike. A binding
// that succeeds but holds no shortcut counts as refused too. Only the rows that get past session
// creation have something to close.
const RefusalCase kRefusals[] = {
    {"user_declines_the_keys", [](auto& b) { b.bind_response = 1; }, PortalOutcome::Refused, true},
    {"binding_fails", [](auto& b) { b.bind_response = 2; }, PortalOutcome::Failed, true},
    {"no_key_bound", [](auto& b) { b.bind_nothing = true; }, PortalOutcome::Refused, true},
    {"session_declined", [](auto& b) { b.session_response = 1; }, PortalOutcome::Refused, false},
    {"session_fails", [](auto& b) { b.session_response = 2; }, PortalOutcome::Failed, false},
    {"application_id_required",
     [](auto& b) { b.create_error = "org.freedesktop.portal.Error.NotAllowed"; },
     PortalOutcome::Refused, false},
    {"no_shortcuts_interface", [](auto& b) { b.shortcuts = false; }, PortalOutcome::Unavailable,
     false},
};

class PortalRefusals : public PortalProtocol, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PortalRefusals, ReportWhyAndLeaveNoSessionOpen) {
    const RefusalCase& c = GetParam();
    FakeShortcutsPortal::Behaviour behaviour;
    c.set_up(behaviour);
    FakeShortcutsPortal& portal = start_portal(behaviour);

    const auto result = bind(hotkey::kAlt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, c.outcome) << result->reason;
    EXPECT_FALSE(result->reason.empty());
    EXPECT_TRUE(result->bound.empty());
    EXPECT_FALSE(client().is_bound());
    if (c.session_closed) {
        // The close may reach the portal after the result has been reported, so it is waited for.
        EXPECT_TRUE(
            wait_until([&] { return portal.calls.back() == "Close " + portal.session_handle; }));
    } else {
        // That no close comes can only be seen by giving it time to arrive.
        wait_for(100ms);
        for (const auto& call : portal.calls) EXPECT_EQ(call.rfind("Close", 0), std::string::npos);
    }
    // A press for the abandoned session, or the one it would have had, does nothing.
    portal.emit_activated(session_path(), "timer-1@ALT+1");
    wait_for(100ms);
    EXPECT_TRUE(actions_.empty());
    // Neither closing the session nor the stray press may add a second report to the one refusal.
    EXPECT_EQ(results_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, PortalRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalProtocol, ActsOncePerPressOfItsOwnSessionOnly) {
    FakeShortcutsPortal& portal = start_portal({});
    ASSERT_EQ(bind(hotkey::kControl | hotkey::kAlt)->outcome, PortalOutcome::Bound);
    const std::string own = portal.session_handle;
    const std::string other = "/org/freedesktop/portal/desktop/session/1_99/wbtimer";

    portal.emit_activated(other, "timer-1@CTRL+ALT+1");     // another client's session
    portal.emit_activated(own, "timer-1@ALT+1");            // an id of another modifier set
    portal.emit_activated(own, "timer-3@CTRL+ALT+3");       // ours
    portal.emit_deactivated(own, "timer-3@CTRL+ALT+3");     // the release of the same press
    portal.emit_activated(own, "pause-resume@CTRL+ALT+9");  // ours
    // Waits for the two expected actions, then a little longer for any surplus. The bus keeps the
    // order of one sender's signals, so a foreign press wrongly acted on would stand first in the
    // list.
    wait_until([&] { return actions_.size() >= 2; });
    wait_for(100ms);
    EXPECT_EQ(actions_, (std::vector<HotKeyAction>{HotKeyAction::start(Preset::LongBreak),
                                                   HotKeyAction::toggle()}));
}

TEST_F(PortalProtocol, ASessionTheDesktopEndsIsReportedAsLost) {
    FakeShortcutsPortal& portal = start_portal({});
    ASSERT_EQ(bind(hotkey::kAlt)->outcome, PortalOutcome::Bound);
    // A copy, so that the press below still names the session that has ended.
    const std::string session = portal.session_handle;
    portal.close_session(session);
    ASSERT_TRUE(wait_until([&] { return results_.size() == 2; }));
    EXPECT_EQ(results_.back().outcome, PortalOutcome::Lost);
    EXPECT_FALSE(client().is_bound());
    portal.emit_activated(session, "timer-1@ALT+1");
    wait_for(100ms);
    EXPECT_TRUE(actions_.empty());
}

TEST_F(PortalProtocol, APortalThatLeavesTheBusIsReportedAsLost) {
    FakeShortcutsPortal& portal = start_portal({});
    ASSERT_EQ(bind(hotkey::kAlt)->outcome, PortalOutcome::Bound);
    // Here the portal itself goes, not just the session; the client must report the same loss, as
    // a second result after Bound.
    portal.stop();
    ASSERT_TRUE(wait_until([&] { return results_.size() == 2; }));
    EXPECT_EQ(results_.back().outcome, PortalOutcome::Lost);
    EXPECT_FALSE(client().is_bound());
}

// A portal restarted after a crash is a new one: the client hears it come, registers again and
// binds a new session, whose presses reach it.
// The portal leaves the bus in some state of the client's and another takes its place: the
// client hears it is back, registers the application with the new one and binds again.
struct LeavingCase {
    const char* name;
    FakeShortcutsPortal::Behaviour first;
    // What the first bind gives. It also decides whether a loss must be reported when the portal
    // leaves.
    PortalOutcome first_outcome;
};

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class PortalReturns : public PortalProtocol, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(PortalReturns, AndCanBindAgain) {
    const LeavingCase& c = GetParam();
    start_portal(c.first);
    int returns = 0;
    // Set before the first bind, so that a return wrongly told during it would be counted.
    client().on_return([&] { ++returns; });
    ASSERT_EQ(bind(hotkey::kAlt)->outcome, c.first_outcome);
    EXPECT_EQ(returns, 0);
    const std::size_t results = results_.size();
    // The old portal must be gone before the next one starts, or the client would see no gap
    // between them.
    portal_.reset();
    // Only a bound session can be lost: results go from one to two. After a refusal or a failure
    // there is nothing to lose, and no report is waited for.
    if (c.first_outcome == PortalOutcome::Bound) {
        ASSERT_TRUE(wait_until([&] { return results_.size() == results + 1; }));
        ASSERT_EQ(results_.back().outcome, PortalOutcome::Lost);
    }

    FakeShortcutsPortal& again = start_portal({});
    ASSERT_TRUE(wait_until([&] { return returns == 1; }));
    ASSERT_EQ(bind(hotkey::kAlt)->outcome, PortalOutcome::Bound);
    // Registration belongs to the portal that received it, so the new one must get its own before
    // any session is created.
    EXPECT_EQ(again.calls.front(), "Register org.wbtimer.timer");
    again.emit_activated(again.session_handle, "timer-3@ALT+3");
    ASSERT_TRUE(wait_until([&] { return !actions_.empty(); }));
    EXPECT_EQ(actions_, std::vector<HotKeyAction>{HotKeyAction::start(Preset::LongBreak)});
    // While bound, another owner change is no return.
    EXPECT_EQ(returns, 1);
}

FakeShortcutsPortal::Behaviour refusing() {
    FakeShortcutsPortal::Behaviour b;
    b.session_response = 1;
    return b;
}

// An error from CreateSession that counts as a failure, unlike NotAllowed among the refusals
// above, which counts as refused.
FakeShortcutsPortal::Behaviour failing() {
    FakeShortcutsPortal::Behaviour b;
    b.create_error = "org.freedesktop.DBus.Error.Failed";
    return b;
}

INSTANTIATE_TEST_SUITE_P(States, PortalReturns,
                         ::testing::Values(LeavingCase{"bound", {}, PortalOutcome::Bound},
                                           LeavingCase{"refused", refusing(),
                                                       PortalOutcome::Refused},
                                           LeavingCase{"failed", failing(), PortalOutcome::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalProtocol, ARebindClosesTheOldSessionFirst) {
    FakeShortcutsPortal& portal = start_portal({});
    ASSERT_EQ(bind(hotkey::kControl | hotkey::kAlt)->outcome, PortalOutcome::Bound);
    // Copied because the second bind gives the portal a new handle.
    const std::string first = portal.session_handle;
    ASSERT_EQ(bind(hotkey::kAlt)->outcome, PortalOutcome::Bound);
    // Registration is not repeated: the portal is still the same one, and only the session is
    // replaced.
    EXPECT_EQ(portal.calls, (std::vector<std::string>{"Register org.wbtimer.timer", "CreateSession",
                                                      "BindShortcuts", "Close " + first,
                                                      "CreateSession", "BindShortcuts"}));
    EXPECT_EQ(portal.session_shortcuts.front().id, "timer-1@ALT+1");
    portal.emit_activated(portal.session_handle, "timer-2@ALT+2");
    // The id of the old modifier set does nothing even in the new session, so a single action is
    // expected.
    portal.emit_activated(portal.session_handle, "timer-2@CTRL+ALT+2");
    wait_for(100ms);
    EXPECT_EQ(actions_, std::vector<HotKeyAction>{HotKeyAction::start(Preset::ShortBreak)});
}

TEST_F(PortalProtocol, BindsAskedForDuringABindWaitAndOnlyTheLastCounts) {
    FakeShortcutsPortal::Behaviour behaviour;
    behaviour.hold_session_response = true;
    FakeShortcutsPortal& portal = start_portal(behaviour);
    // Called on the client directly, as the fixture's bind() would wait for a result that cannot
    // come while the response is held.
    client().bind(hotkey::kControl);
    ASSERT_TRUE(wait_until([&] { return !portal.session_handle.empty(); }));
    // Two settings saves while the portal is still creating the first session.
    client().bind(hotkey::kShift);
    client().bind(hotkey::kWin);
    wait_for(100ms);
    portal.release_session_response();
    ASSERT_TRUE(wait_until([&] { return !results_.empty(); }));
    wait_for(200ms);
    // Three binds give one result, the last one's: the Control session is not reported, and Shift
    // was replaced by the Windows key, written LOGO in triggers, before its turn came.
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].outcome, PortalOutcome::Bound);
    EXPECT_EQ(portal.session_shortcuts.front().id, "timer-1@LOGO+1");
    // Sessions never overlap: each one after the first follows the close of the one before.
    int open = 0;
    // Counts open sessions: create, close, create runs 1, 0, 1 and leaves the last one open, while
    // two creates in a row would reach 2 and fail.
    for (const auto& call : portal.calls) {
        if (call == "CreateSession") {
            EXPECT_EQ(++open, 1);
        }
        if (call.rfind("Close", 0) == 0) --open;
    }
    EXPECT_EQ(open, 1);
}

TEST_F(PortalProtocol, ASessionStillBeingCreatedWhenTheClientGoesIsClosed) {
    FakeShortcutsPortal::Behaviour behaviour;
    behaviour.hold_session_response = true;
    FakeShortcutsPortal& portal = start_portal(behaviour);
    int calls_after = 0;
    {
        // A local client instead of the fixture's, so that the end of this block destroys it while
        // the portal still holds its response. The counter is declared outside because the
        // callbacks refer to it.
        PortalShortcuts shortcuts(
            client_bus_, [&](HotKeyAction) { ++calls_after; },
            [&](const PortalResult&) { ++calls_after; });
        shortcuts.bind(hotkey::kAlt);
        ASSERT_TRUE(wait_until([&] { return portal.session_handle != ""; }));
        wait_for(50ms);
    }
    portal.release_session_response();
    // The close has to come although the client object is gone: otherwise the session would stay
    // open in the portal with nobody to use it.
    EXPECT_TRUE(
        wait_until([&] { return portal.calls.back() == "Close " + portal.session_handle; }));
    portal.emit_activated(portal.session_handle, "timer-1@ALT+1");
    wait_for(100ms);
    EXPECT_EQ(calls_after, 0);
}

TEST_F(PortalProtocol, ProbeTellsWhetherTheBusOffersShortcuts) {
    for (const bool offered : {true, false}) {
        FakeShortcutsPortal::Behaviour behaviour;
        behaviour.shortcuts = offered;
        portal_.reset();
        // Each round gets a new client, so the second answer cannot rest on what the first one
        // learned.
        client_.reset();
        start_portal(behaviour);
        std::optional<bool> answer;
        client().probe([&](bool yes) { answer = yes; });
        EXPECT_FALSE(answer) << "never answered from inside the call";
        // The callback writes to a variable of this round, so the answer is awaited before the
        // round ends.
        ASSERT_TRUE(wait_until([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, offered);
    }
}

}  // namespace
