// SQLite as the history uses it: the library is loaded when the history is first opened, not at
// start-up (a timer whose history is never opened maps nothing more), and handles, statements and
// transactions are objects that clean up after themselves. Failures are thrown as SqliteError
// inside the history's own code and turned into error values at its surface.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "loaded_library.h"

// The SQLite functions the history calls.
class SqliteApi {
public:
    SqliteApi();
    bool ok() const { return ok_; }

    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_bind_null) bind_null = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
    decltype(&sqlite3_extended_errcode) extended_errcode = nullptr;
    decltype(&sqlite3_system_errno) system_errno = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_db_readonly) db_readonly = nullptr;
    decltype(&sqlite3_changes) changes = nullptr;
    decltype(&sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
    decltype(&sqlite3_db_config) db_config = nullptr;
    decltype(&sqlite3_backup_init) backup_init = nullptr;
    decltype(&sqlite3_backup_step) backup_step = nullptr;
    decltype(&sqlite3_backup_finish) backup_finish = nullptr;

private:
    LoadedLibrary library_{"libsqlite3.so.0"};
    bool ok_ = false;
};

struct SqliteError : std::runtime_error {
    SqliteError(int code, int system_errno, const std::string& message)
        : std::runtime_error(message), code(code), system_errno(system_errno) {}
    int code;          // the extended result code
    int system_errno;  // errno of the failed system call, when one failed
    int primary() const { return code & 0xff; }
};

// How a file is opened.
enum class SqliteAccess {
    ReadWrite,  // created when missing
    ReadOnly,   // never written; SQLite may still make the -shm and -wal it reads through
    Immutable,  // read as a file no one changes: no locks, no side files, nothing made at all
};

class SqliteDb {
public:
    // Opens path; throws on failure.
    SqliteDb(const SqliteApi& api, const std::string& path,
             SqliteAccess access = SqliteAccess::ReadWrite);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    const SqliteApi& api() const { return api_; }
    sqlite3* handle() const { return db_; }
    // Runs statements without parameters.
    void exec(const char* sql);
    // The connection's last failure, as thrown.
    [[noreturn]] void fail(int code) const;
    // Closing leaves the -wal as it is instead of copying it into the file: for a file about to
    // be set aside, whose -wal goes with it.
    void keep_wal_on_close();

private:
    const SqliteApi& api_;
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);  // index from 1
    SqliteStatement& bind_null(int index);
    SqliteStatement& bind_text(int index, const std::string& value);  // copied
    // Whether a row is there to read; false once done.
    bool step();
    // Steps to the end of a statement that returns no rows.
    void run();
    void reset();
    std::int64_t integer(int column) const;  // column from 0
    bool is_null(int column) const;
    std::string text(int column) const;

private:
    SqliteDb& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// SQLite's online backup of one database into another, a few pages at a time. The source may be
// read and written between steps: what its own connection writes meanwhile is copied along, and
// a change through another connection starts the copy over. The destination is locked from the
// first step until the copy is finished, which the destructor does (an unfinished copy is rolled
// back).
class SqliteBackup {
public:
    // Throws on failure.
    SqliteBackup(SqliteDb& destination, SqliteDb& source);
    ~SqliteBackup();
    SqliteBackup(const SqliteBackup&) = delete;
    SqliteBackup& operator=(const SqliteBackup&) = delete;

    // Copies up to pages more pages (-1: all that are left); true once every page is copied and
    // the destination committed. Throws.
    bool step(int pages);

private:
    SqliteDb& destination_;
    sqlite3_backup* backup_ = nullptr;
};

// BEGIN IMMEDIATE (the write lock at once, so two writers never deadlock halfway); ROLLBACK
// unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDb& db_;
    bool open_ = true;
};
