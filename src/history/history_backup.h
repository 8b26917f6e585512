// history.db's daily copy, made through SQLite's online backup from the history's own open
// connection a few pages at a time, so that the windows are never kept waiting for a large one
// and the runs recorded meanwhile are copied along; and a history found damaged put back from the
// newest copy that is whole. The copies' names and where they stand: history_file.h.
#pragma once

#include <memory>
#include <optional>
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

// Whether the file at path is a whole history this version can use: SQLite's quick check finds
// nothing wrong and it holds a history of this layout or an earlier one. Read as immutable:
// nothing is made beside it, nothing changed.
bool is_good_backup(const SqliteApi& api, const std::string& path);

// The newest good copy beside target (see is_good_backup; one that is not is passed over for the
// next older), written out whole to restoring_path(target), as private as the copy, to take the
// damaged history's place once that is set aside: nothing at target is touched here.
struct PreparedRestore {
    std::optional<HistoryBackupFile> copy;  // the copy written out; nothing when none was
    // Why no good copy could be written out (the disk is full, say); empty when there was none
    // to write, and then a new history begins as it did before the copies.
    std::string failure;
};
PreparedRestore prepare_restore(const SqliteApi& api, const std::string& target);

// Where prepare_restore writes the copy; nothing is left there but a prepared copy.
std::string restoring_path(const std::string& target);
