#include "hook_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "hook_event.h"

namespace {

// The user's own, or root's: nobody else may have put it there.
bool trusted_owner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

bool writable_by_others(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

// Why hooks/ may not be trusted; nothing when it may. Its links are followed.
std::optional<HookRefusal> folder_refusal(const struct stat& folder) {
    if (!trusted_owner(folder.st_uid)) return HookRefusal::FolderNotOwned;
    if (writable_by_others(folder.st_mode)) return HookRefusal::FolderWritable;
    return std::nullopt;
}

}  // namespace

HookFile find_hook(const std::string& folder, std::string_view name) {
    HookFile found;
    const std::string hooks = folder + "/" + kHooksFolder;
    found.path = hooks + "/" + std::string(name);
    struct stat entry {};
    if (::lstat(found.path.c_str(), &entry) != 0) return found;
    struct stat hooks_folder {};
    if (::stat(hooks.c_str(), &hooks_folder) != 0 || !S_ISDIR(hooks_folder.st_mode)) return found;
    found.state = HookFile::State::Refused;
    if (const auto refusal = folder_refusal(hooks_folder)) {
        found.refusal = *refusal;
        return found;
    }
    // A link is judged by what it leads to: a link to an example the package installs is
    // root's, and the user's to use.
    struct stat file {};
    if (::stat(found.path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        found.refusal = HookRefusal::NotAFile;
    } else if (!trusted_owner(file.st_uid)) {
        found.refusal = HookRefusal::NotOwned;
    } else if (writable_by_others(file.st_mode)) {
        found.refusal = HookRefusal::Writable;
    } else if (::access(found.path.c_str(), X_OK) != 0) {
        found.refusal = HookRefusal::NotExecutable;
    } else {
        found.state = HookFile::State::Runnable;
    }
    return found;
}

std::vector<std::string> hooks_present(const std::string& folder) {
    std::vector<std::string> present;
    for (const HookEventName& named : kHookEvents) {
        if (find_hook(folder, named.name).state != HookFile::State::Missing)
            present.emplace_back(named.name);
    }
    return present;
}
