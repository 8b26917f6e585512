// One copy of the program per folder. Two copies in one folder would each rewrite config.ini
// from their own memory, and one would silently erase the other's log entries.
//
// The guard is an flock on the folder itself: the kernel releases it when the process ends,
// however it ends, so it can never go stale, and nothing is written into the folder or the home.
#pragma once

#include <optional>
#include <string>

class FolderLock {
public:
    enum class State {
        Held,           // this process holds the folder
        HeldElsewhere,  // another process holds it
        Unavailable,    // the folder cannot be locked (a file system without locks): unguarded
    };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

    // Tries again to take a folder held elsewhere, as when its holder may have ended. Whether
    // this process holds it now.
    bool try_take();

    // The process that holds the folder, when another one does and the kernel tells which.
    std::optional<long> holder() const;

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};
