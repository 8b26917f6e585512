// The example hooks the package ships, run as a user runs them (linked into hooks/), where the
// test can play what they reach: the CSV of the user's, a media player on a private bus, a
// desktop without a do-not-disturb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fixed_zone.h"
#include "hook_folder.h"
#include "private_bus.h"
#include "scoped_env.h"
#include "stand_in_service.h"

namespace {

using namespace std::chrono_literals;

const std::string kExamples = SOURCE_DIR "/packaging/hook-examples/";

void link_example(const HookFolder& folder, const std::string& example, const std::string& hook) {
    std::filesystem::create_symlink(kExamples + example, folder.path() + "/hooks/" + hook);
}

HookCall ended(HookEvent event, Preset preset, long minutes, const std::string& task) {
    HookCall call;
    call.event = event;
    call.run.preset = preset;
    call.run.minutes = minutes;
    call.run.task = task;
    call.run.started_at = std::chrono::system_clock::from_time_t(1797325200);
    call.run.ends_at = call.run.started_at + std::chrono::minutes(minutes);
    return call;
}

// Each finished period a line, the task quoted as RFC 4180 quotes it.
TEST(HookExamples, AppendCsvKeepsEachFinishedPeriod) {
    const FixedZone zone(kTokyo);
    HookFolder folder;
    link_example(folder, "append-csv", "work-ended");
    link_example(folder, "append-csv", "break-ended");
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    runner.run(ended(HookEvent::WorkEnded, Preset::Work, 25, "資料 \"A\", B"));
    ASSERT_EQ(::ended(runner, "work-ended")->code, 0);
    runner.run(ended(HookEvent::BreakEnded, Preset::LongBreak, 15, ""));
    ASSERT_EQ(::ended(runner, "break-ended")->code, 0);
    EXPECT_EQ(read_file(folder.path() + "/runs.csv"),
              "event,period,minutes,started_at,ended_at,task\n"
              "work-ended,work,25,2026-12-15T18:00:00+09:00,2026-12-15T18:25:00+09:00,"
              "\"資料 \"\"A\"\", B\"\n"
              "break-ended,long-break,15,2026-12-15T18:00:00+09:00,2026-12-15T18:15:00+09:00,"
              "\"\"\n");
}

constexpr const char* kPlayer = R"(<node>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Pause"/>
  </interface>
</node>)";

// Every player on the bus is asked to pause.
TEST(HookExamples, PauseMediaPausesEveryPlayer) {
    const PrivateBus bus;
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    int paused = 0;
    StandInService first(bus);
    StandInService second(bus);
    for (StandInService* player : {&first, &second}) {
        player->serve("/org/mpris/MediaPlayer2", kPlayer, "org.mpris.MediaPlayer2.Player",
                      [&paused](const std::string& method, GVariant*, GDBusMethodInvocation* call) {
                          if (method == "Pause") ++paused;
                          g_dbus_method_invocation_return_value(call, nullptr);
                      });
    }
    ASSERT_TRUE(first.own("org.mpris.MediaPlayer2.first"));
    ASSERT_TRUE(second.own("org.mpris.MediaPlayer2.second.instance7"));
    HookFolder folder;
    link_example(folder, "pause-media", "work-started");
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    HookCall call;
    call.event = HookEvent::WorkStarted;
    runner.run(call);
    // The calls are answered on this loop, which the wait runs.
    const auto status = ::ended(runner, "work-started");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->outcome, HookStatus::Outcome::Exited);
    EXPECT_EQ(status->code, 0) << status->error_tail;
    EXPECT_EQ(paused, 2);
}

// On a desktop it does not know, it says so, where the settings window shows it.
TEST(HookExamples, DoNotDisturbSaysWhereItFindsNone) {
    // None of the desktops' tools to be found.
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "Unknown");
    const ScopedEnv path("PATH", "/nowhere");
    HookFolder folder;
    link_example(folder, "do-not-disturb", "work-started");
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    HookCall call;
    call.event = HookEvent::WorkStarted;
    runner.run(call);
    const auto status = ::ended(runner, "work-started");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(status->error_tail,
              "no do-not-disturb found here (GNOME, Xfce, dunst and mako have one)\n");
}

}  // namespace
