// What stands at history.db, before SQLite is let near it, and moving a broken one aside with
// the side files SQLite keeps beside it (-wal, -shm, -journal), which belong to that file alone.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* kHistoryFileName = "history.db";

enum class HistoryFileState {
    Missing,       // nothing there yet (or a link to a file not made yet)
    Usable,        // a regular file this process may write, in a folder it may write
    NotAFile,      // a directory, FIFO, device, socket or link loop: left alone
    ReadOnly,      // the file or its folder may not be written
    Unreachable,   // the folder cannot be looked into
    DanglingLink,  // a link to a place whose folder does not exist
};

struct HistoryFile {
    std::string path;    // folder/history.db as given
    std::string target;  // the file a symbolic link there leads to, else path: SQLite keeps its
                         // side files beside this one
    HistoryFileState state = HistoryFileState::Missing;
    std::string problem;  // the system's words when the folder could not be looked into, or
                          // what a dangling link points at
};

HistoryFile inspect_history_file(const std::string& folder);

// Makes an empty history at target, for SQLite to begin, readable by those who may read the
// folder's config.ini and no one else (owner only where there is none): a history says as much
// about its user as the settings do, and SQLite gives its side files the mode of the file. A file
// someone else made meanwhile is left as it is. false with errno set when it could not be made.
bool create_history_file(const std::string& target, const std::string& folder);

// Moves target to target.broken-<stamp> (-2, -3, ... when taken) and its side files to the same
// name with their suffixes, so that SQLite pairs them again should anyone open the copy. The new
// name, or nothing when the file could not be moved.
std::optional<std::string> set_history_aside(const std::string& target, const std::string& stamp);
