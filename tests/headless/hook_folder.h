// What the hook tests share: a test folder with hooks/ and out/ in it, the hooks written there as
// real scripts with the modes asked for, and a wait for a hook's last run to have ended.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "hook_runner.h"
#include "test_dir.h"
#include "wait_until.h"

class HookFolder {
public:
    HookFolder() {
        ::mkdir((dir_.path() + "/hooks").c_str(), 0755);
        ::mkdir((dir_.path() + "/out").c_str(), 0755);
    }
    // The folder as the kernel names it, which a hook's pwd prints.
    std::string path() const { return std::filesystem::canonical(dir_.path()).string(); }
    std::string out(const std::string& name) const { return dir_.path() + "/out/" + name; }
    bool has_out(const std::string& name) const { return std::filesystem::exists(out(name)); }

    // hooks/NAME holding the script, with the mode.
    void write_hook(const std::string& name, const std::string& script, mode_t mode = 0755) const {
        const std::string path = dir_.path() + "/hooks/" + name;
        write_file(path, script);
        ::chmod(path.c_str(), mode);
    }
    void set_folder_mode(mode_t mode) const { ::chmod((dir_.path() + "/hooks").c_str(), mode); }

private:
    TestDir dir_;
};

// The status of the hook named, as the runner lists it; nothing when it is not listed.
inline std::optional<HookStatus> status_of(const HookRunner& runner, const std::string& name) {
    for (const HookStatus& status : runner.statuses()) {
        if (status.name == name) return status;
    }
    return std::nullopt;
}

// Waits until the hook's last run has ended (or it was refused or could not start), with none
// waiting behind it.
inline std::optional<HookStatus> ended(const HookRunner& runner, const std::string& name,
                                       std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::optional<HookStatus> status;
    wait_until(
        [&] {
            status = status_of(runner, name);
            return status && status->outcome != HookStatus::Outcome::NotRun &&
                   status->outcome != HookStatus::Outcome::Running && status->waiting == 0;
        },
        timeout);
    return status;
}
