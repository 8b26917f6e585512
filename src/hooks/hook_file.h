// Where the hooks are (hooks/ in the folder of config.ini, a file per event named by it) and
// whether one may run. As git and ssh refuse such files, a hook or a folder that anyone but the
// user may write, or that another user owns, is not run: whoever could change it could run
// anything as the user. Files of root's, which only root may change, are the user's to use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kHooksFolder = "hooks";

// Why a hook that is there is not run.
enum class HookRefusal {
    FolderNotOwned,  // hooks/ belongs to another user
    FolderWritable,  // hooks/ may be written by its group or by anyone
    NotOwned,        // the file belongs to another user
    Writable,        // the file may be written by its group or by anyone
    NotAFile,        // a folder, a device, a link to nothing
    NotExecutable,   // the user may not run it
};

struct HookFile {
    enum class State { Missing, Runnable, Refused };
    State state = State::Missing;
    HookRefusal refusal = HookRefusal::NotAFile;  // with Refused
    std::string path;                             // hooks/NAME in folder
};

// What stands at hooks/name in folder, checked now.
HookFile find_hook(const std::string& folder, std::string_view name);

// The names of the events whose hook file is there now, in the order of kHookEvents. Without a
// hooks/ folder, none.
std::vector<std::string> hooks_present(const std::string& folder);
