// The notification client against a stand-in server, for what the real server of the window
// tests never does: a server without buttons or with markup, one that refuses, none at all,
// signals sent to everyone, and a close that comes before the server has answered.
#include "desktop_notifications.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fake_notification_server.h"
#include "scoped_env.h"
#include "test_dir.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

NotificationText text(const std::string& summary, const std::string& body = "m") {
    return {summary, body, {{"start-2", "短い休憩を開始"}, {"default", "ウィンドウを表示"}}};
}

// Whatever this process writes to its standard error while the object lives.
class CapturedErrors {
public:
    CapturedErrors() : path_(dir_.file("errors")) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~CapturedErrors() { restore(); }
    std::string text() {
        restore();
        return read_file(path_);
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    TestDir dir_;
    std::string path_;
    int saved_ = -1;
};

class Notifications : public ::testing::Test {
protected:
    PrivateBus bus;
    ScopedEnv session{"DBUS_SESSION_BUS_ADDRESS", bus.address().c_str()};
    std::vector<std::string> actions;
    DesktopNotifications client{[this](const std::string& key) { actions.push_back(key); }};
};

TEST_F(Notifications, OneAtATimeReplacedThenClosed) {
    FakeNotificationServer server(bus, {});
    ASSERT_TRUE(server.ok());
    EXPECT_FALSE(client.showing());
    client.show(text("作業時間（25分）が終わりました", "お疲れさまでした。"), true);
    EXPECT_TRUE(client.showing()) << "on its way";
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
    const auto& first = server.shown[0];
    EXPECT_EQ(first.app_name, "なぎタイマー");
    EXPECT_EQ(first.replaces_id, 0u);
    EXPECT_EQ(first.summary, "作業時間（25分）が終わりました");
    EXPECT_EQ(first.body, "お疲れさまでした。");
    EXPECT_EQ(first.actions.size(), 2u);
    EXPECT_EQ(first.desktop_entry, "org.wbtimer.timer");
    EXPECT_EQ(first.urgency, 1);
    EXPECT_TRUE(first.suppress_sound);
    EXPECT_EQ(first.expire_timeout, 0) << "it waits for the user";
    EXPECT_FALSE(first.app_icon.empty());

    client.show(text("短い休憩（5分）が終わりました"), false);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown[1].replaces_id, server.shown[0].id);
    EXPECT_FALSE(server.shown[1].suppress_sound);
    EXPECT_EQ(server.open.size(), 1u);

    EXPECT_TRUE(client.showing());
    client.close();
    EXPECT_FALSE(client.showing());
    ASSERT_TRUE(wait_until([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed[0], server.shown[0].id);
    EXPECT_TRUE(server.open.empty());
    // Nothing left to close: the server is not asked again.
    client.close();
    wait_for(200ms);
    EXPECT_EQ(server.closed.size(), 1u);
    client.show(text("長い休憩（15分）が終わりました"), false);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 3; }));
    EXPECT_EQ(server.shown[2].replaces_id, 0u) << "the closed one is not replaced";
}

// Asked to close while the show may still be on its way: the one the server shows is closed all
// the same, and a show followed at once by a close leaves nothing on the screen.
TEST_F(Notifications, ACloseNeverOvertakesTheShowItCloses) {
    FakeNotificationServer server(bus, {});
    client.show(text("a"), false);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
    client.close();
    ASSERT_TRUE(wait_until([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed[0], server.shown[0].id);
    EXPECT_TRUE(server.open.empty());

    for (int round = 0; round < 3; ++round) {
        client.show(text("b"), false);
        client.show(text("c"), false);
        client.close();
        wait_for(300ms);
        EXPECT_TRUE(server.open.empty()) << round;
    }
}

// Some servers send their signals to everyone: only the buttons of the notification shown now
// count.
TEST_F(Notifications, ButtonsOfItsOwnNotificationOnly) {
    FakeNotificationServer server(bus, {});
    client.show(text("a"), false);
    ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
    const std::uint32_t id = server.shown[0].id;
    // Pressed until the client has heard the server's answer and knows its notification.
    ASSERT_TRUE(wait_until(
        [&] {
            server.invoke(id, "start-2");
            return !actions.empty();
        },
        10s, 50ms));
    wait_for(100ms);
    actions.clear();
    server.invoke(id + 100, "start-1");  // another program's notification
    server.invoke(id, "start-3");
    ASSERT_TRUE(wait_until([&] { return !actions.empty(); }));
    wait_for(100ms);
    EXPECT_EQ(actions, std::vector<std::string>{"start-3"});

    // Gone by itself: its buttons are history, and it is shown no more.
    EXPECT_TRUE(client.showing());
    server.expire(id);
    ASSERT_TRUE(wait_until([&] { return !client.showing(); }));
    server.invoke(id, "start-1");
    wait_for(200ms);
    EXPECT_EQ(actions, std::vector<std::string>{"start-3"});
}

TEST_F(Notifications, WhatTheServerOffers) {
    struct Case {
        std::vector<std::string> capabilities;
        std::size_t actions;
        const char* body;
    } cases[] = {
        {{"body"}, 0, "5 < 6 & <b>"},
        {{"actions", "body", "body-markup"}, 2, "5 &lt; 6 &amp; &lt;b&gt;"},
        {{"actions", "body"}, 2, "5 < 6 & <b>"},
    };
    for (const Case& c : cases) {
        PrivateBus own_bus;
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", own_bus.address().c_str());
        FakeNotificationServer server(own_bus, {c.capabilities, false});
        DesktopNotifications notifications([](const std::string&) {});
        notifications.show(text("s", "5 < 6 & <b>"), false);
        ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
        EXPECT_EQ(server.shown[0].actions.size(), c.actions) << c.capabilities.size();
        EXPECT_EQ(server.shown[0].body, c.body);
    }
}

// Without a server, with one that refuses, or without a bus, the timer goes on as before and
// says nothing.
TEST_F(Notifications, NoServerARefusalOrNoBusNothingHappensAndNothingIsSaid) {
    CapturedErrors errors;
    client.show(text("a"), false);
    client.close();
    client.show(text("b"), false);
    wait_for(300ms);
    // A server that comes later gets the next end, as a new notification.
    {
        FakeNotificationServer server(bus, {});
        client.show(text("c"), false);
        ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
        EXPECT_EQ(server.shown[0].summary, "c");
        EXPECT_EQ(server.shown[0].replaces_id, 0u);
    }
    {
        PrivateBus refusing_bus;
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", refusing_bus.address().c_str());
        FakeNotificationServer server(refusing_bus, {{"actions"}, true});
        DesktopNotifications notifications([](const std::string&) {});
        notifications.show(text("a"), false);
        ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
        notifications.show(text("b"), false);
        ASSERT_TRUE(wait_until([&] { return server.shown.size() == 2; }));
        EXPECT_EQ(server.shown[1].replaces_id, 0u);
        notifications.close();
        wait_for(200ms);
        EXPECT_TRUE(server.closed.empty()) << "nothing was shown";
    }
    {
        const ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        DesktopNotifications notifications([](const std::string&) {});
        notifications.show(text("a"), false);
        notifications.close();
        wait_for(200ms);
    }
    EXPECT_EQ(errors.text(), "");
}

// Its buttons must not outlive the timer: the notification goes with it.
TEST_F(Notifications, ClosedWhenTheTimerGoes) {
    FakeNotificationServer server(bus, {});
    {
        bool heard = false;
        DesktopNotifications notifications([&](const std::string&) { heard = true; });
        notifications.show(text("a"), false);
        ASSERT_TRUE(wait_until([&] { return server.shown.size() == 1; }));
        // Pressed until the client knows its notification.
        ASSERT_TRUE(wait_until(
            [&] {
                server.invoke(server.shown[0].id, "default");
                return heard;
            },
            10s, 50ms));
    }
    EXPECT_TRUE(wait_until([&] { return server.open.empty(); }));
}

TEST(NotificationIcon, TheFolderImageElseTheThemeIcon) {
    TestDir dir;
    EXPECT_EQ(notification_icon(), "wbtimer");
    std::filesystem::create_directory("img");
    write_file("img/timer.png", "png");
    EXPECT_EQ(notification_icon(), dir.path() + "/img/timer.png");
}

}  // namespace
