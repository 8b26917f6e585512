// Every system call of a settings write fails in turn (strace's fault injection), and then a
// second one that cleans up after it: config.ini is always the old or the new file, whole; the
// writer's answer matches what is on disk; and the next start leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config_repair.h"
#include "in_child.h"
#include "test_dir.h"
#include "write_once.h"

namespace {

constexpr const char* kMarker = "write_once: begin";

const std::set<std::string> kNotTheWritePath = {
    "exit_group", "execve", "mmap", "munmap", "mremap", "mprotect", "madvise", "brk",
};

// Runs write_once under strace with the given options; the exit status strace passes on from
// it, or 128 + the signal that ended it.
int run_traced(const std::vector<std::string>& options, const std::string& log,
               const std::string& value, bool unprivileged) {
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", log};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {WRITE_ONCE_PATH, value});
    if (unprivileged) args.emplace_back("--unprivileged");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The leak checker attaches to the process with ptrace, which strace already holds.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The system calls an strace log shows, in order, each with whether it came after the marker.
struct Call {
    std::string name;
    bool after_marker;
};

std::vector<Call> calls_in(const std::string& log) {
    std::vector<Call> calls;
    bool after_marker = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::size_t i = line.find_first_not_of("0123456789 ");
        if (i == std::string::npos || line.compare(i, 3, "+++") == 0 ||
            line.compare(i, 3, "---") == 0 || line.compare(i, 4, "<...") == 0) {
            continue;
        }
        const std::size_t open = line.find('(', i);
        if (open == std::string::npos) continue;
        if (line.find(kMarker) != std::string::npos) {
            after_marker = true;
            continue;
        }
        calls.push_back({line.substr(i, open - i), after_marker});
    }
    return calls;
}

// How often each system call ran before the marker and in all.
struct CallCounts {
    std::map<std::string, int> before;
    std::map<std::string, int> total;
};

CallCounts count_calls(const std::string& log) {
    CallCounts counts;
    for (const Call& call : calls_in(log)) {
        ++counts.total[call.name];
        if (!call.after_marker) ++counts.before[call.name];
    }
    return counts;
}

// The names of the calls the write itself made, in order.
std::vector<std::string> write_calls(const std::string& log) {
    std::vector<std::string> names;
    for (const Call& call : calls_in(log)) {
        if (call.after_marker) names.push_back(call.name);
    }
    return names;
}

// Whether the log shows an injected failure of a call whose name starts with name.
bool injected(const std::string& log, const std::string& name) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t i = line.find_first_not_of("0123456789 ");
        if (i != std::string::npos && line.compare(i, name.size(), name) == 0 &&
            line.find("(INJECTED)") != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool ptrace_permitted() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("strace", "strace", "-qq", "-o", "/dev/null", "true", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string with_message(const std::string& message) {
    IniFile ini;
    repair_settings(ini);
    ini.set("timer", "end_message", message);
    return ini.serialize();
}

struct FaultSetup {
    const char* name;
    bool through_link;      // config.ini links to data/real.ini
    bool read_only_folder;  // only the file is writable, for the unprivileged user
    std::string new_message;
    std::vector<std::string> must_hit;  // calls the sweep has to reach
};

void PrintTo(const FaultSetup& c, std::ostream* os) { *os << c.name; }

class WriteFaults : public ::testing::TestWithParam<FaultSetup> {};

TEST_P(WriteFaults, LeaveTheOldOrTheNewFileAndTellWhich) {
    const FaultSetup& c = GetParam();
    if (!ptrace_permitted()) GTEST_SKIP() << "strace cannot trace here (ptrace not permitted)";
    TestDir dir;
    const std::string old_text = with_message(std::string(40, 'o'));
    const std::string new_text = with_message(c.new_message);
    const std::string file = c.through_link ? "data/real.ini" : "config.ini";
    if (c.through_link) {
        ::mkdir("data", 0755);
        ::symlink("data/real.ini", "config.ini");
    }
    const auto reset = [&] {
        ::unlink(file.c_str());
        write_file(file, old_text);
        if (c.read_only_folder) ::chown(file.c_str(), kUnprivilegedUid, kUnprivilegedUid);
        ::chmod(file.c_str(), 0644);
    };
    reset();
    ::chmod(dir.path().c_str(), c.read_only_folder ? 0555 : 0755);
    const std::string log = "/tmp/files-write-faults-" + std::to_string(::getpid()) + ".log";

    ASSERT_EQ(run_traced({}, log, c.new_message, c.read_only_folder), kWriteOnceWritten);
    ASSERT_EQ(read_file(file), new_text);
    const CallCounts counts = count_calls(read_file(log));

    // Durable in the right order: a replaced file's data is synced before the rename makes it
    // the file, and the folder after it, so the rename itself survives a crash; a file written
    // in place is synced after its last change.
    const std::vector<std::string> order = write_calls(read_file(log));
    if (c.read_only_folder) {
        const auto last_change = std::find_if(order.rbegin(), order.rend(), [](const auto& name) {
            return name == "pwrite64" || name == "ftruncate";
        });
        ASSERT_NE(last_change, order.rend());
        EXPECT_NE(std::find(order.rbegin(), last_change, "fsync"), last_change)
            << "no fsync after the last change";
    } else {
        const auto rename = std::find(order.begin(), order.end(), "rename");
        ASSERT_NE(rename, order.end());
        EXPECT_NE(std::find(order.begin(), rename, "fsync"), rename)
            << "the file is not synced before the rename";
        EXPECT_NE(std::find(rename, order.end(), "fsync"), order.end())
            << "the folder is not synced after the rename";
    }

    std::map<int, int> outcomes;  // exit status -> runs
    std::set<std::string> hit;
    int points = 0;
    int cleanups_failed = 0;
    const auto run_and_check = [&](const std::vector<std::string>& options,
                                   const std::string& where) -> int {
        reset();
        const int status = run_traced(options, log, c.new_message, c.read_only_folder);
        const std::string after = read_file(file);
        EXPECT_TRUE(after == old_text || after == new_text) << where << ": a torn file";
        if (status == kWriteOnceWritten) {
            EXPECT_EQ(after, new_text) << where << ": success, old file";
        }
        if (status == kWriteOnceFailed || status == kWriteOnceNotLoaded ||
            status == kWriteOnceNotSet) {
            EXPECT_EQ(after, old_text)
                << where << ": failure, yet new file (status " << status << ")";
        }
        if (c.through_link) {
            EXPECT_EQ(std::filesystem::read_symlink("config.ini"), "data/real.ini");
        }
        const ConfigStartup next = prepare_config("config.ini", "stamp");
        EXPECT_EQ(next.status, LoadStatus::Loaded) << where;
        EXPECT_EQ(temporary_files(dir.path()), 0) << where << ": left behind";
        EXPECT_EQ(files_named_like(dir.path(), ".broken-"), 0) << where << ": set aside";
        return status;
    };

    for (const auto& [name, total] : counts.total) {
        // Memory mapping is the allocator's (the sanitizers' allocator maps as it goes): a
        // failure there ends the program before it could touch a file differently.
        if (kNotTheWritePath.count(name) != 0) continue;
        const int before = counts.before.count(name) ? counts.before.at(name) : 0;
        for (int n = before + 1; n <= total; ++n) {
            const std::string where = name + " #" + std::to_string(n - before);
            const std::string inject = "inject=" + name + ":error=EIO:when=" + std::to_string(n);
            const int status = run_and_check({"-e", inject}, where);
            if (!injected(read_file(log), name)) continue;
            ++points;
            ++outcomes[status];
            hit.insert(name);
            // The clean-up of a failed write fails as well (when there was a temporary file to
            // remove): what it leaves, the next start removes.
            if (status == kWriteOnceFailed && !c.read_only_folder) {
                run_and_check({"-e", inject, "-e", "inject=/^unlink:error=EIO"},
                              where + " and its unlink");
                if (injected(read_file(log), "unlink")) {
                    ++points;
                    ++cleanups_failed;
                }
            }
        }
    }
    ::unlink(log.c_str());

    std::cout << c.name << ": " << points << " injection points over " << hit.size()
              << " system calls, " << cleanups_failed << " with a failed clean-up; outcomes:";
    for (const auto& [status, runs] : outcomes) std::cout << " status " << status << " x" << runs;
    std::cout << "; calls:";
    for (const std::string& name : hit) std::cout << " " << name;
    std::cout << "\n";
    for (const std::string& name : c.must_hit) {
        EXPECT_TRUE(hit.count(name)) << name << " never failed";
    }
    EXPECT_GT(outcomes[kWriteOnceFailed], 0);
    if (!c.read_only_folder) {
        EXPECT_GT(cleanups_failed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFaults,
    ::testing::Values(FaultSetup{"beside",
                                 false,
                                 false,
                                 std::string(300, 'n'),
                                 {"openat", "write", "fchmod", "fsync", "close", "rename"}},
                      FaultSetup{"through_link",
                                 true,
                                 false,
                                 std::string(300, 'n'),
                                 {"openat", "readlink", "write", "fsync", "close", "rename"}},
                      FaultSetup{
                          "in_place_longer",
                          false,
                          true,
                          std::string(300, 'n'),
                          {"openat", "pread64", "fallocate", "pwrite64", "ftruncate", "fsync"}},
                      FaultSetup{"in_place_shorter",
                                 false,
                                 true,
                                 "n",
                                 {"openat", "pread64", "pwrite64", "ftruncate", "fsync"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
