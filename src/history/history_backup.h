// history.db's daily copy, made through SQLite's online backup from the history's own open
// connection a few pages at a time, so that the windows are never kept waiting for a large one
// and the runs recorded meanwhile are copied along. The copies' names and where they stand:
// history_file.h.
#pragma once

#include <memory>
#include <string>

#include "calendar.h"
#include "history_file.h"
#include "sqlite_api.h"

// A copy of the history being made. Written to its partial file, as private as the history,
// which becomes the day's copy once whole; the older copies beyond the kept ones go then.
// Failures throw SqliteError (SQLite's) or std::system_error (the files'); whatever throws, or
// goes before it is done, leaves nothing of the copy behind.
class HistoryBackup {
public:
    // source is the open history at target; it must outlive this object.
    HistoryBackup(SqliteDb& source, const std::string& target, Date day);
    ~HistoryBackup();
    HistoryBackup(const HistoryBackup&) = delete;
    HistoryBackup& operator=(const HistoryBackup&) = delete;

    // Copies up to pages more pages; true once the copy is whole and in place.
    bool step(int pages);

private:
    void put_in_place();

    std::string target_;
    std::string path_;
    std::string partial_;
    Date day_;
    std::unique_ptr<SqliteDb> destination_;
    std::unique_ptr<SqliteBackup> backup_;
    bool done_ = false;
};
