// What stands at history.db, before SQLite is let near it, and moving a broken one aside with
// the side files SQLite keeps beside it (-wal, -shm, -journal), which belong to that file alone;
// the daily copies kept beside it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "calendar.h"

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

// Makes an empty file at path with exactly mode, whatever the umask, so that it is never more
// open than mode meanwhile. false with errno set when it could not be made (EEXIST when something
// stands there).
bool create_file_with_mode(const std::string& path, mode_t mode);

// Makes an empty history at target, for SQLite to begin, readable by those who may read the
// folder's config.ini and no one else (owner only where there is none): a history says as much
// about its user as the settings do, and SQLite gives its side files the mode of the file. A file
// someone else made meanwhile is left as it is. false with errno set when it could not be made.
bool create_history_file(const std::string& target, const std::string& folder);

// Moves target to target.broken-<stamp> (-2, -3, ... when taken) and its side files to the same
// name with their suffixes, so that SQLite pairs them again should anyone open the copy. The new
// name, or nothing when the file could not be moved.
std::optional<std::string> set_history_aside(const std::string& target, const std::string& stamp);

// The daily copies of the history: target.backup-<local date>, beside the file SQLite writes.
inline constexpr int kKeptBackups = 7;

struct HistoryBackupFile {
    std::string path;
    Date day;  // the local date it was made on, as its name says
};

// Where the copy made on day goes.
std::string backup_path(const std::string& target, Date day);
// Where it is written until it is whole: never taken for a copy.
std::string partial_backup_path(const std::string& target, Date day);

// The copies beside target, the newest first: regular files named as backup_path names them
// (anything else by such a name, a link or a folder, is not a copy and is left alone).
std::vector<HistoryBackupFile> backups_of(const std::string& target);

// Removes the copies beyond the newest kKeptBackups, and what a copy cut short left (partial
// files of another day than keep_partial).
void remove_old_backups(const std::string& target, std::optional<Date> keep_partial = {});
