// The portal stack fixture leaves nothing behind: other tests run their own stacks beside it.
#include "portal_stack.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

namespace {

// Looks for the directory after a space, as mountinfo separates its fields with spaces. Only the
// start has to match, so a mount at directory + "/doc" counts as well.
bool mounted_under(const std::string& directory) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        if (line.find(" " + directory) != std::string::npos) return true;
    }
    return false;
}

// A process whose stat file is gone reads as an empty line and counts as ended, and so does a
// zombie. The state follows the last ")", since the command name may hold one itself: "7 (a) b) Z
// 1" is still seen as Z.
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto state = text.rfind(')');
    return !text.empty() && state != std::string::npos && text.compare(state, 3, ") Z") != 0;
}

TEST(PortalStackFixture, EndsEveryProcessItStartedAndItsMount) {
    std::vector<pid_t> processes;
    std::string runtime;
    {
        PortalStack stack;
        ASSERT_TRUE(stack.ok()) << stack.problem();
        runtime = stack.runtime_directory();
        // A call to the frontend makes it start what it depends on, the document portal too.
        GDBusConnection* connection = stack.connect();
        ASSERT_NE(connection, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
            "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", "org.freedesktop.portal.GlobalShortcuts", "version"),
            G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
        g_object_unref(connection);
        // Taken while the stack is up; the count below also keeps the loop after the block from
        // passing on an empty list.
        processes = stack.bus().client_processes();
        EXPECT_GE(processes.size(), 3u) << "kglobalaccel, the backend and the frontend";
    }
    // Checked only here, once the stack's destructor has run.
    for (const pid_t pid : processes) EXPECT_FALSE(alive(pid)) << pid;
    EXPECT_FALSE(mounted_under(runtime));
}

}  // namespace
