// The session's events as the user's hooks see them, against real scripts in a test folder: each
// event runs its hook with the run's data in the environment and the same as JSON on its standard
// input, in the folder of config.ini; a task is data, whatever it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "fixed_zone.h"
#include "hook_folder.h"
#include "scoped_env.h"
#include "session_hooks.h"
#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;

// Each run leaves its variables, its folder and its standard input in out/, numbered per event.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "n=$(cat \"out/$WBTIMER_EVENT.count\" 2>/dev/null || echo 0)\n"
    "n=$((n + 1))\n"
    "echo $n > \"out/$WBTIMER_EVENT.count\"\n"
    "env | grep '^WBTIMER_' | sort > \"out/$WBTIMER_EVENT.$n.env\"\n"
    "pwd > \"out/$WBTIMER_EVENT.$n.pwd\"\n"
    "cat > \"out/$WBTIMER_EVENT.$n.json\"\n";

struct Expected {
    const char* event;
    int n;
    const char* period;
    int minutes;
    const char* started_at;
    const char* ends_at;  // "" while paused
    const char* started_by;
    const char* task;
    const char* reason;
    int added;
};

std::string expected_env(const Expected& e, const std::string& folder) {
    // As env | sort lists them.
    const std::string at = "2026-12-15T";
    return "WBTIMER_ADDED_MINUTES=" + std::to_string(e.added) + "\n" +
           "WBTIMER_ENDS_AT=" + (*e.ends_at ? at + e.ends_at + "+09:00" : "") + "\n" +
           "WBTIMER_EVENT=" + e.event + "\n" + "WBTIMER_FOLDER=" + folder + "\n" +
           "WBTIMER_MINUTES=" + std::to_string(e.minutes) + "\n" + "WBTIMER_PERIOD=" + e.period +
           "\n" + "WBTIMER_REASON=" + e.reason + "\n" + "WBTIMER_SAMPLE=0\n" +
           "WBTIMER_STARTED_AT=" + at + e.started_at + "+09:00\n" +
           "WBTIMER_STARTED_BY=" + e.started_by + "\n" + "WBTIMER_TASK=" + e.task + "\n";
}

std::string expected_json(const Expected& e, const std::string& folder) {
    const std::string at = "2026-12-15T";
    return std::string("{\"event\":\"") + e.event + "\",\"period\":\"" + e.period +
           "\",\"minutes\":" + std::to_string(e.minutes) + ",\"started_at\":\"" + at +
           e.started_at + "+09:00\",\"ends_at\":" +
           (*e.ends_at ? "\"" + at + e.ends_at + "+09:00\"" : std::string("null")) +
           ",\"started_by\":\"" + e.started_by + "\",\"task\":\"" + e.task + "\",\"folder\":\"" +
           folder + "\",\"reason\":\"" + e.reason +
           "\",\"added_minutes\":" + std::to_string(e.added) + ",\"sample\":false}\n";
}

// Every event of the session, through the hooks the program puts on it: what each run was told.
TEST(HookEvents, EveryEventRunsItsHookWithItsDataInTheEnvironmentAndAsJson) {
    const FixedZone zone(kTokyo);
    const ScopedEnv stale("WBTIMER_EVENT", "left by whoever started the timer");
    HookFolder folder;
    for (const HookEventName& named : kHookEvents) folder.write_hook(named.name, kRecorder);
    SessionRig rig({{"presence/idle_pause_minutes", "1"}});
    rig.idle.answer(true);
    HookRunner runner(folder.path(), rig.settings);
    SessionHooks hooks(rig.session, runner);

    // 18:00 in Tokyo.
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.idle.input();
    rig.clock.advance(30s);
    rig.idle.input();
    rig.clock.advance(30s);
    rig.session.extend(5);
    rig.session.toggle();
    rig.clock.advance(10s);
    rig.idle.input();
    rig.session.toggle();
    rig.clock.advance(60s);  // away a minute
    rig.clock.advance(5s);
    rig.idle.input();  // back
    rig.clock.advance(5s);
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(301s);
    // No absence from here on: the last input was minutes ago.
    rig.settings.set("presence", "idle_pause_minutes", "0");
    rig.session.settings_changed();
    rig.session.set_task("資料作成");
    rig.session.start(Preset::Work, StartedBy::HotKey);
    rig.clock.advance(1501s);

    const Expected runs[] = {
        {"work-started", 1, "work", 25, "18:00:00", "18:25:01", "button", "", "", 0},
        {"extended", 1, "work", 30, "18:00:00", "18:30:01", "button", "", "", 5},
        {"paused", 1, "work", 30, "18:00:00", "", "button", "", "user", 0},
        {"resumed", 1, "work", 30, "18:00:00", "18:30:11", "button", "", "user", 0},
        {"away", 1, "work", 30, "18:00:00", "", "button", "", "idle", 0},
        {"back", 1, "work", 30, "18:00:00", "18:31:16", "button", "", "idle", 0},
        {"abandoned", 1, "work", 30, "18:00:00", "18:31:16", "button", "", "another-start", 0},
        {"break-started", 1, "short-break", 5, "18:02:20", "18:07:21", "button", "", "", 0},
        {"break-ended", 1, "short-break", 5, "18:02:20", "18:07:21", "button", "", "", 0},
        {"work-started", 2, "work", 25, "18:07:21", "18:32:22", "hot-key", "資料作成", "", 0},
        {"work-ended", 1, "work", 25, "18:07:21", "18:32:22", "hot-key", "資料作成", "", 0},
    };
    for (const Expected& e : runs) {
        const std::string name = std::string(e.event) + "." + std::to_string(e.n);
        ASSERT_TRUE(wait_until([&] { return folder.has_out(name + ".json"); })) << name;
        ASSERT_TRUE(ended(runner, e.event)) << name;
        EXPECT_EQ(read_file(folder.out(name + ".env")), expected_env(e, folder.path())) << name;
        EXPECT_EQ(read_file(folder.out(name + ".json")), expected_json(e, folder.path())) << name;
        EXPECT_EQ(read_file(folder.out(name + ".pwd")), folder.path() + "\n") << name;
        EXPECT_EQ(status_of(runner, e.event)->outcome, HookStatus::Outcome::Exited) << name;
        EXPECT_EQ(status_of(runner, e.event)->code, 0) << name;
    }
    // Each ran as often as its event came, no more.
    EXPECT_EQ(read_file(folder.out("work-started.count")), "2\n");
    EXPECT_EQ(read_file(folder.out("paused.count")), "1\n");
}

// The break screen's verbs: a postpone runs "postponed" (after "extended" for the work carried
// on), a skip "skipped" with how the break ended (before "break-ended").
TEST(HookEvents, APostponeAndASkipRunTheirHooks) {
    const FixedZone zone(kTokyo);
    HookFolder folder;
    for (const HookEventName& named : kHookEvents) folder.write_hook(named.name, kRecorder);
    SessionRig rig({{"break_screen/mode", "gentle"}});
    HookRunner runner(folder.path(), rig.settings);
    SessionHooks hooks(rig.session, runner);

    rig.session.set_task("資料作成");
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(1501s);  // the break is offered
    ASSERT_EQ(rig.session.postpone(), BreakAnswer::Done);
    rig.clock.advance(301s);
    ASSERT_EQ(rig.session.skip(), BreakAnswer::Done);
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    ASSERT_EQ(rig.session.emergency_exit(), BreakAnswer::Done);

    const struct {
        const char* name;
        std::vector<const char*> lines;
    } runs[] = {
        {"extended.1", {"WBTIMER_REASON=carried-on\n", "WBTIMER_ADDED_MINUTES=5\n"}},
        {"postponed.1",
         {"WBTIMER_PERIOD=work\n", "WBTIMER_MINUTES=30\n", "WBTIMER_ADDED_MINUTES=5\n",
          "WBTIMER_TASK=資料作成\n", "WBTIMER_REASON=\n"}},
        {"skipped.1",
         {"WBTIMER_PERIOD=short-break\n", "WBTIMER_REASON=skipped\n",
          "WBTIMER_STARTED_BY=break-screen\n"}},
        {"skipped.2",
         {"WBTIMER_PERIOD=short-break\n", "WBTIMER_REASON=emergency-exit\n",
          "WBTIMER_STARTED_BY=button\n"}},
        {"break-ended.2", {"WBTIMER_EVENT=break-ended\n"}},
    };
    for (const auto& r : runs) {
        ASSERT_TRUE(wait_until([&] { return folder.has_out(std::string(r.name) + ".json"); }))
            << r.name;
        const std::string env = read_file(folder.out(std::string(r.name) + ".env"));
        for (const char* line : r.lines)
            EXPECT_NE(env.find(line), std::string::npos) << r.name << env;
    }
    ASSERT_TRUE(ended(runner, "skipped"));
    EXPECT_EQ(read_file(folder.out("postponed.count")), "1\n");
    EXPECT_EQ(read_file(folder.out("skipped.count")), "2\n");
}

// Quotes, $(...), backquotes, ; and a line break in a task reach the hook as those characters:
// nothing of it is run, in the environment or on standard input.
TEST(HookEvents, ATaskIsDataWhateverItHolds) {
    HookFolder folder;
    folder.write_hook("work-started",
                      "#!/bin/sh\n"
                      "printf '%s' \"$WBTIMER_TASK\" > out/task\n"
                      "cat > out/json\n");
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    HookCall call;
    call.event = HookEvent::WorkStarted;
    call.run.task =
        "a \"quote\" 'and' $(touch out/ran1) `touch out/ran2`; touch out/ran3\nline two\t\\";
    runner.run(call);
    ASSERT_TRUE(ended(runner, "work-started"));
    EXPECT_EQ(read_file(folder.out("task")), call.run.task);
    const std::string json = read_file(folder.out("json"));
    EXPECT_NE(json.find("\"task\":\"a \\\"quote\\\" 'and' $(touch out/ran1) `touch out/ran2`; "
                        "touch out/ran3\\u000aline two\\u0009\\\\\""),
              std::string::npos)
        << json;
    for (const char* ran : {"ran1", "ran2", "ran3"}) EXPECT_FALSE(folder.has_out(ran)) << ran;
}

// The settings window's trial run: the event's period and minutes, marked as a sample.
TEST(HookEvents, ASampleSaysItIsOne) {
    HookFolder folder;
    folder.write_hook("break-ended", "#!/bin/sh\nenv | grep '^WBTIMER_' | sort > out/env\n");
    IniFile settings;
    settings.parse("[button]\nbtn1_time = 25\nbtn2_time = 7\nbtn3_time = 15\n");
    HookRunner runner(folder.path(), settings);
    const auto now = std::chrono::system_clock::now();
    runner.run(sample_call(HookEvent::BreakEnded, settings, "資料作成", now));
    const auto status = ended(runner, "break-ended");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->sample);
    const std::string env = read_file(folder.out("env"));
    for (const char* line :
         {"WBTIMER_SAMPLE=1\n", "WBTIMER_PERIOD=short-break\n", "WBTIMER_MINUTES=7\n",
          "WBTIMER_TASK=\n", "WBTIMER_EVENT=break-ended\n"})
        EXPECT_NE(env.find(line), std::string::npos) << line << env;
}

}  // namespace
