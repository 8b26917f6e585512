// The shortcuts portal for real: KDE's stack on the test's X display, keys pressed through the X
// server with no window of the program anywhere.
#include "portal_shortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "child_process.h"
#include "gui_test_support.h"
#include "portal_stack.h"

namespace {

using namespace std::chrono_literals;

// Qt's key codes, as kglobalaccel reports them.
constexpr int kQtShift = 0x02000000;
constexpr int kQtControl = 0x04000000;
constexpr int kQtAlt = 0x08000000;

std::string name_of(HotKeyAction action) {
    return action.toggles() ? "toggle" : std::to_string(preset_number(*action.preset));
}

// A client of the stack: what arrived, in order.
class Client {
public:
    explicit Client(GDBusConnection* bus)
        : shortcuts_(
              bus, [this](HotKeyAction action) { actions.push_back(name_of(action)); },
              [this](const PortalResult& result) { results.push_back(result); }) {}

    PortalShortcuts& operator*() { return shortcuts_; }
    PortalShortcuts* operator->() { return &shortcuts_; }

    // Binds and waits for the answer.
    std::optional<PortalResult> bind(unsigned modifiers) {
        const std::size_t before = results.size();
        shortcuts_.bind(modifiers);
        if (!wait_until([&] { return results.size() > before; }, 30s)) return std::nullopt;
        return results.back();
    }

    // Presses the key and returns what arrived for it ("" when nothing did within the wait).
    std::string press_and_hear(const std::string& held, const std::string& key,
                               std::chrono::milliseconds wait = 3s) {
        actions.clear();
        press(held, key);
        wait_until([&] { return !actions.empty(); }, wait);
        // A second delivery of the same press would come right behind the first.
        wait_for(150ms);
        std::string heard;
        for (const auto& a : actions) heard += (heard.empty() ? "" : ",") + a;
        return heard;
    }

    std::vector<std::string> actions;
    std::vector<PortalResult> results;

private:
    PortalShortcuts shortcuts_;
};

class PortalKeys : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = std::make_unique<PortalStack>();
        ASSERT_TRUE(stack_->ok()) << stack_->problem();
        bus_ = stack_->connect();
        ASSERT_NE(bus_, nullptr);
    }
    void TearDown() override {
        if (bus_ != nullptr) g_object_unref(bus_);
        stack_.reset();
    }

    // The shortcuts kglobalaccel holds for our session's component.
    std::vector<PortalStack::GlobalShortcut> held_shortcuts() const {
        for (const auto& path : stack_->components()) {
            const auto list = stack_->shortcuts(path);
            if (!list.empty() && list.front().component.find("wbtimer") != std::string::npos) {
                return list;
            }
        }
        return {};
    }

    // The key kglobalaccel holds for an action id, 0 if none.
    int key_of(const std::string& id) const {
        for (const auto& shortcut : held_shortcuts()) {
            if (shortcut.action == id && !shortcut.keys.empty()) return shortcut.keys.front();
        }
        return 0;
    }

    std::unique_ptr<PortalStack> stack_;
    GDBusConnection* bus_ = nullptr;
};

TEST_F(PortalKeys, TheFourKeysReachTheProgramWithNoWindowOfIts) {
    Client client(bus_);
    bool offered = false;
    bool answered = false;
    client->probe([&](bool yes) {
        offered = yes;
        answered = true;
    });
    ASSERT_TRUE(wait_until([&] { return answered; }, 15s));
    EXPECT_TRUE(offered);

    const auto result = client.bind(hotkey::kControl | hotkey::kAlt);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->outcome, PortalOutcome::Bound) << result->reason << "\n" << stack_->log();
    EXPECT_TRUE(client->is_bound());
    ASSERT_EQ(result->bound.size(), 4u);
    EXPECT_EQ(result->bound[0].action, HotKeyAction::start(Preset::Work));
    EXPECT_EQ(result->bound[0].trigger, "Ctrl+Alt+1");
    EXPECT_EQ(result->bound[3].action, HotKeyAction::toggle());
    EXPECT_EQ(result->bound[3].trigger, "Ctrl+Alt+9");

    // The keys went through the portal: kglobalaccel holds them for the session's component.
    EXPECT_EQ(key_of("timer-1@CTRL+ALT+1"), kQtControl | kQtAlt | '1');
    EXPECT_EQ(key_of("pause-resume@CTRL+ALT+9"), kQtControl | kQtAlt | '9');
    // The desktop's shortcut settings list them under these names.
    std::map<std::string, std::string> listed;
    for (const auto& shortcut : held_shortcuts()) listed[shortcut.action] = shortcut.description;
    EXPECT_EQ(listed, (std::map<std::string, std::string>{
                          {"timer-1@CTRL+ALT+1", "タイマー1を開始"},
                          {"timer-2@CTRL+ALT+2", "タイマー2を開始"},
                          {"timer-3@CTRL+ALT+3", "タイマー3を開始"},
                          {"pause-resume@CTRL+ALT+9", "タイマーの一時停止・再開"},
                      }));

    const struct {
        const char* held;
        const char* key;
        const char* heard;
    } presses[] = {
        {"ctrl+alt", "1", "1"}, {"ctrl+alt", "2", "2"},
        {"ctrl+alt", "3", "3"}, {"ctrl+alt", "9", "toggle"},
        {"ctrl+alt", "4", ""},  {"ctrl", "1", ""},
        {"", "2", ""},
    };
    for (const auto& p : presses) {
        EXPECT_EQ(client.press_and_hear(p.held, p.key, std::string(p.heard).empty() ? 600ms : 3s),
                  p.heard)
            << p.held << "+" << p.key;
    }
    EXPECT_EQ(client.results.size(), 1u) << "no second outcome without a second bind";
}

TEST_F(PortalKeys, ARebindMovesTheKeysToTheNewModifiers) {
    Client client(bus_);
    ASSERT_EQ(client.bind(hotkey::kControl | hotkey::kAlt)->outcome, PortalOutcome::Bound);
    ASSERT_EQ(client.press_and_hear("ctrl+alt", "2"), "2");

    const auto result = client.bind(hotkey::kAlt);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->outcome, PortalOutcome::Bound) << result->reason << "\n" << stack_->log();
    EXPECT_EQ(key_of("timer-2@ALT+2"), kQtAlt | '2');
    EXPECT_EQ(client.press_and_hear("ctrl+alt", "2", 600ms), "");
    EXPECT_EQ(client.press_and_hear("alt", "2"), "2");
    EXPECT_EQ(client.press_and_hear("alt", "9"), "toggle");

    // Back to the first set: the desktop still knows those ids and gives their keys again.
    ASSERT_EQ(client.bind(hotkey::kControl | hotkey::kAlt)->outcome, PortalOutcome::Bound);
    EXPECT_EQ(client.press_and_hear("alt", "3", 600ms), "");
    EXPECT_EQ(client.press_and_hear("ctrl+alt", "3"), "3");
    EXPECT_EQ(client.results.size(), 3u);
}

TEST_F(PortalKeys, BindingTheSameModifiersAgainKeepsTheSession) {
    Client client(bus_);
    ASSERT_EQ(client.bind(hotkey::kAlt)->outcome, PortalOutcome::Bound);
    const auto again = client.bind(hotkey::kAlt);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->outcome, PortalOutcome::Bound);
    EXPECT_EQ(again->bound.size(), 4u);
    EXPECT_EQ(client.press_and_hear("alt", "1"), "1");
}

TEST_F(PortalKeys, DestroyingTheObjectReleasesTheKeys) {
    {
        Client client(bus_);
        ASSERT_EQ(client.bind(hotkey::kControl | hotkey::kAlt)->outcome, PortalOutcome::Bound);
    }
    // Another X client can now grab Ctrl+Alt+1: kglobalaccel let it go with the session, a
    // moment after the object is gone.
    bool released = false;
    for (int attempt = 0; attempt < 20 && !released; ++attempt) {
        ChildProcess holder({TEST_BIN_DIR "/x_key_holder", "1", "0xC"});
        released = holder.read_line(5s) == "ready";
        if (!released) wait_for(250ms);
    }
    EXPECT_TRUE(released);
}

TEST_F(PortalKeys, NothingIsCalledBackAfterDestruction) {
    // Destroyed with the bind under way, and once bound: answers and presses that arrive later
    // must find nothing to call.
    for (const bool wait_for_bound : {false, true}) {
        int calls_after = 0;
        bool destroyed = false;
        bool bound = false;
        {
            PortalShortcuts shortcuts(
                bus_, [&](HotKeyAction) { calls_after += destroyed; },
                [&](const PortalResult& r) {
                    calls_after += destroyed;
                    bound = r.outcome == PortalOutcome::Bound;
                });
            shortcuts.bind(hotkey::kControl | hotkey::kAlt);
            if (wait_for_bound) {
                ASSERT_TRUE(wait_until([&] { return bound; }, 30s));
            }
        }
        destroyed = true;
        wait_for(1500ms);
        press("ctrl+alt", "1");
        wait_for(500ms);
        EXPECT_EQ(calls_after, 0) << (wait_for_bound ? "once bound" : "mid-bind");
    }
}

TEST(PortalMissing, NoPortalOnTheBusIsUnavailableAtOnce) {
    PrivateBus bus;  // nothing on it, nothing to activate
    ASSERT_TRUE(bus.ok()) << bus.problem();
    GDBusConnection* connection = bus.connect();
    ASSERT_NE(connection, nullptr);
    std::vector<PortalResult> results;
    std::optional<bool> offered;
    {
        PortalShortcuts shortcuts(
            connection, [](HotKeyAction) {},
            [&](const PortalResult& result) { results.push_back(result); });
        shortcuts.probe([&](bool yes) { offered = yes; });
        shortcuts.bind(hotkey::kControl | hotkey::kAlt);
        // Far less than the calls' own time limit: the bus says at once that no one is there.
        wait_until([&] { return offered && !results.empty(); }, 4s);
        EXPECT_FALSE(shortcuts.is_bound());
    }
    g_object_unref(connection);
    ASSERT_TRUE(offered);
    EXPECT_FALSE(*offered);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, PortalOutcome::Unavailable);
    EXPECT_NE(results[0].reason.find("GlobalShortcuts"), std::string::npos) << results[0].reason;
}

TEST(PortalMissing, NoSessionBusIsUnavailable) {
    std::vector<PortalResult> results;
    std::optional<bool> offered;
    PortalShortcuts shortcuts(
        nullptr, [](HotKeyAction) {}, [&](const PortalResult& r) { results.push_back(r); });
    shortcuts.probe([&](bool yes) { offered = yes; });
    shortcuts.bind(hotkey::kAlt);
    EXPECT_TRUE(results.empty()) << "never called back from inside a call";
    wait_until([&] { return offered && !results.empty(); }, 2s);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, PortalOutcome::Unavailable);
    EXPECT_EQ(offered, false);
}

TEST(PortalWithoutShortcuts, ADesktopWhoseBackendLacksShortcutsIsNotBound) {
    // Under another desktop name KDE's backend leaves out its global-shortcuts part, while the
    // frontend still lists the interface.
    PortalStack::Options options;
    options.desktop = "GNOME";
    PortalStack stack(options);
    ASSERT_TRUE(stack.ok()) << stack.problem();
    GDBusConnection* connection = stack.connect();
    ASSERT_NE(connection, nullptr);
    std::vector<PortalResult> results;
    {
        PortalShortcuts shortcuts(
            connection, [](HotKeyAction) {},
            [&](const PortalResult& result) { results.push_back(result); });
        shortcuts.bind(hotkey::kControl | hotkey::kAlt);
        wait_until([&] { return !results.empty(); }, 30s);
        EXPECT_FALSE(shortcuts.is_bound());
    }
    g_object_unref(connection);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].outcome, PortalOutcome::Bound);
    EXPECT_FALSE(results[0].reason.empty());
}

}  // namespace
