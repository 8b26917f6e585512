// How the user's hooks run, against real scripts in a test folder: one past the timeout is
// killed with what it started while the main loop goes on; one that fails, is killed, cannot be
// started or may not be trusted says so in its status (and a refusal is told once); a hundred
// events run in order, one at a time, none lost.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <vector>

#include "hook_folder.h"

namespace {

using namespace std::chrono_literals;
using Outcome = HookStatus::Outcome;

HookCall call_of(HookEvent event, long minutes = 25) {
    HookCall call;
    call.event = event;
    call.run.minutes = minutes;
    return call;
}

IniFile settings_with_timeout(const char* seconds) {
    IniFile settings;
    settings.parse(std::string("[hooks]\ntimeout_seconds = ") + seconds + "\n");
    return settings;
}

// Gone, or only waiting to be reaped by whoever took it over.
bool process_gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return field == "Z";
}

// A hook that sleeps past the timeout, with a child of its own: both are killed once it is up,
// while the main loop's timers go on meanwhile; the next event's run comes after.
TEST(HookRunner, OnePastTheTimeoutIsKilledWithItsChildrenWhileTheLoopGoesOn) {
    HookFolder folder;
    folder.write_hook("work-started",
                      "#!/bin/sh\n"
                      "[ -e out/first ] && { echo second > out/second; exit 0; }\n"
                      ": > out/first\n"
                      "sleep 60 &\n"
                      "echo $! > out/child\n"
                      "echo 'still working' >&2\n"
                      "sleep 60\n");
    const IniFile settings = settings_with_timeout("1");
    HookRunner runner(folder.path(), settings);
    // The timer's ticks, a tenth of a second apart.
    int ticks = 0;
    const guint ticking = g_timeout_add(
        100,
        [](gpointer count) -> gboolean {
            ++*static_cast<int*>(count);
            return G_SOURCE_CONTINUE;
        },
        &ticks);
    runner.run(call_of(HookEvent::WorkStarted));
    runner.run(call_of(HookEvent::WorkStarted));
    EXPECT_EQ(status_of(runner, "work-started")->outcome, Outcome::Running);
    EXPECT_EQ(status_of(runner, "work-started")->waiting, 1u);
    ASSERT_TRUE(wait_until([&] { return folder.has_out("child"); }));
    ASSERT_TRUE(wait_until([&] { return folder.has_out("second"); }, 20s));
    g_source_remove(ticking);
    // A second went by while the hook ran: the loop ticked most of its ten times, not once.
    EXPECT_GE(ticks, 5);
    const pid_t child = std::stoi(read_file(folder.out("child")));
    EXPECT_TRUE(wait_until([&] { return process_gone(child); })) << "its child lives on";
    const auto status = ended(runner, "work-started");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->outcome, Outcome::Exited) << "the second run's";
}

TEST(HookRunner, TheTimeoutIsTheStatusOfTheRunItKilled) {
    HookFolder folder;
    folder.write_hook("paused", "#!/bin/sh\necho 'still working' >&2\nexec sleep 60\n");
    const IniFile settings = settings_with_timeout("1");
    HookRunner runner(folder.path(), settings);
    runner.run(call_of(HookEvent::Paused));
    const auto status = ended(runner, "paused");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->outcome, Outcome::TimedOut);
    EXPECT_EQ(status->error_tail, "still working\n");
}

// What each hook's last run did, as the settings window lists it.
TEST(HookRunner, EachOutcomeIsItsStatus) {
    const struct {
        const char* name;
        const char* hook;  // the event it is the hook of
        std::string script;
        mode_t mode;
        Outcome outcome;
        int code;
        std::string tail;
    } cases[] = {
        {"succeeds", "work-started", "#!/bin/sh\necho fine\nexit 0\n", 0755, Outcome::Exited, 0,
         ""},
        {"fails", "work-ended", "#!/bin/sh\necho 'it went wrong' >&2\nexit 3\n", 0700,
         Outcome::Exited, 3, "it went wrong\n"},
        {"killed", "break-started", "#!/bin/sh\necho bye >&2\nkill -TERM $$\n", 0755,
         Outcome::Killed, SIGTERM, "bye\n"},
        {"not executable", "break-ended", "#!/bin/sh\nexit 0\n", 0644, Outcome::Refused, 0, ""},
        {"no #! line", "resumed", "echo hi\n", 0755, Outcome::NotStarted, ENOEXEC, ""},
        {"a long tail keeps its end", "extended",
         "#!/bin/sh\ni=0\nwhile [ $i -lt 500 ]; do echo \"line $i\" >&2; i=$((i + 1)); done\n",
         0755, Outcome::Exited, 0, ""},
    };
    HookFolder folder;
    for (const auto& c : cases) folder.write_hook(c.hook, c.script, c.mode);
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    for (const auto& c : cases) runner.run(call_of(*hook_event_named(c.hook)));
    for (const auto& c : cases) {
        const auto status = ended(runner, c.hook);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->outcome, c.outcome) << c.name;
        if (c.outcome != Outcome::Refused) {
            EXPECT_EQ(status->code, c.code) << c.name;
        }
        if (c.name != std::string("a long tail keeps its end")) {
            EXPECT_EQ(status->error_tail, c.tail) << c.name;
        } else {
            EXPECT_EQ(status->error_tail.size(), HookRunner::kErrorTailBytes);
            EXPECT_EQ(status->error_tail.substr(status->error_tail.size() - 9), "line 499\n");
        }
    }
    EXPECT_EQ(status_of(runner, "break-ended")->refusal, HookRefusal::NotExecutable);
}

// A hook or its folder that others may write, or another user's, is not run, and the user is
// told why once for each; put right, it runs.
TEST(HookRunner, OneOthersMayChangeIsRefusedAndToldOnce) {
    HookFolder folder;
    folder.write_hook("work-started", "#!/bin/sh\n: > out/ran\n", 0775);
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    std::vector<std::pair<std::string, HookRefusal>> told;
    runner.on_refused(
        [&](const std::string& name, HookRefusal why) { told.emplace_back(name, why); });
    const auto run_and_see = [&] {
        runner.run(call_of(HookEvent::WorkStarted));
        return ended(runner, "work-started");
    };

    EXPECT_EQ(run_and_see()->refusal, HookRefusal::Writable);
    EXPECT_EQ(run_and_see()->outcome, Outcome::Refused);
    folder.set_folder_mode(0777);
    EXPECT_EQ(run_and_see()->refusal, HookRefusal::FolderWritable);
    folder.set_folder_mode(0755);
    folder.write_hook("work-started", "#!/bin/sh\n: > out/ran\n", 0757);
    EXPECT_EQ(run_and_see()->refusal, HookRefusal::Writable);
    EXPECT_FALSE(folder.has_out("ran"));
    EXPECT_EQ(told, (std::vector<std::pair<std::string, HookRefusal>>{
                        {"work-started", HookRefusal::Writable},
                        {"work-started", HookRefusal::FolderWritable}}));

    folder.write_hook("work-started", "#!/bin/sh\n: > out/ran\n", 0755);
    EXPECT_EQ(run_and_see()->outcome, Outcome::Exited);
    EXPECT_TRUE(folder.has_out("ran"));
}

TEST(HookRunner, AnotherUsersHookIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    HookFolder folder;
    folder.write_hook("work-started", "#!/bin/sh\n: > out/ran\n");
    const std::string hook = folder.path() + "/hooks/work-started";
    ASSERT_EQ(::chown(hook.c_str(), 65534, 65534), 0);
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    runner.run(call_of(HookEvent::WorkStarted));
    EXPECT_EQ(ended(runner, "work-started")->refusal, HookRefusal::NotOwned);
    ASSERT_EQ(::chown((folder.path() + "/hooks").c_str(), 65534, 65534), 0);
    runner.run(call_of(HookEvent::WorkStarted));
    EXPECT_EQ(ended(runner, "work-started")->refusal, HookRefusal::FolderNotOwned);
    EXPECT_FALSE(folder.has_out("ran"));
}

// A hundred events queued at once run one at a time, in their order, none lost.
TEST(HookRunner, AHundredEventsRunInOrderOneAtATime) {
    HookFolder folder;
    folder.write_hook("paused",
                      "#!/bin/sh\n"
                      "[ -e out/busy ] && echo overlap >> out/overlaps\n"
                      ": > out/busy\n"
                      "read -r event\n"
                      "echo \"$WBTIMER_MINUTES\" >> out/order\n"
                      "rm out/busy\n");
    const IniFile settings;
    HookRunner runner(folder.path(), settings);
    std::string expected;
    for (int i = 1; i <= 100; ++i) {
        runner.run(call_of(HookEvent::Paused, i));
        expected += std::to_string(i) + "\n";
    }
    EXPECT_EQ(status_of(runner, "paused")->waiting, 99u);
    ASSERT_TRUE(ended(runner, "paused", 60s));
    EXPECT_EQ(read_file(folder.out("order")), expected);
    EXPECT_FALSE(folder.has_out("overlaps"));
}

// Without hooks/ nothing is looked for beyond it; what is there is listed by its events alone.
TEST(HookRunner, ListsTheHooksThereByTheirEvents) {
    const IniFile settings;
    {
        const TestDir bare;
        HookRunner runner(bare.path(), settings);
        runner.run(call_of(HookEvent::WorkStarted));
        EXPECT_TRUE(runner.statuses().empty());
    }
    HookFolder folder;
    folder.write_hook("back", "#!/bin/sh\n");
    folder.write_hook("work-started", "#!/bin/sh\n");
    folder.write_hook("README", "not a hook");
    folder.write_hook("work-started~", "#!/bin/sh\n");
    HookRunner runner(folder.path(), settings);
    std::vector<std::string> names;
    for (const HookStatus& status : runner.statuses()) {
        names.push_back(status.name);
        EXPECT_EQ(status.outcome, Outcome::NotRun);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"work-started", "back"}));
}

}  // namespace
