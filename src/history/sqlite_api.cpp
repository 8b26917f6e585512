/*
 * Loads the SQLite functions into pointers at run time and builds the connection, statement,
 * backup and transaction objects on them. The objects hold references: the SqliteApi must outlive
 * each SqliteDb, and a SqliteDb must outlive the statements, backups and transactions made on it.
 * Opening, preparing, binding and stepping throw a SqliteError on an unexpected result code,
 * mostly through SqliteDb::fail, while the destructors ignore what their calls return.
 */
#include "sqlite_api.h"

#include <cctype>
#include <cstdio>

SqliteApi::SqliteApi() {
    // The chain stops at the first function that fails to load and leaves the later pointers null,
    // so nothing here may be called unless ok() is true.
    ok_ = library_.load(open_v2, "sqlite3_open_v2") &&
          library_.load(close_v2, "sqlite3_close_v2") && library_.load(exec, "sqlite3_exec") &&
          library_.load(prepare_v2, "sqlite3_prepare_v2") && library_.load(step, "sqlite3_step") &&
          library_.load(reset, "sqlite3_reset") && library_.load(finalize, "sqlite3_finalize") &&
          library_.load(bind_int64, "sqlite3_bind_int64") &&
          library_.load(bind_null, "sqlite3_bind_null") &&
          library_.load(bind_text, "sqlite3_bind_text") &&
          library_.load(column_int64, "sqlite3_column_int64") &&
          library_.load(column_type, "sqlite3_column_type") &&
          library_.load(column_text, "sqlite3_column_text") &&
          library_.load(errmsg, "sqlite3_errmsg") && library_.load(errstr, "sqlite3_errstr") &&
          library_.load(extended_errcode, "sqlite3_extended_errcode") &&
          library_.load(system_errno, "sqlite3_system_errno") &&
          library_.load(busy_timeout, "sqlite3_busy_timeout") &&
          library_.load(db_readonly, "sqlite3_db_readonly") &&
          library_.load(changes, "sqlite3_changes") &&
          library_.load(last_insert_rowid, "sqlite3_last_insert_rowid") &&
          library_.load(db_config, "sqlite3_db_config") &&
          library_.load(backup_init, "sqlite3_backup_init") &&
          library_.load(backup_step, "sqlite3_backup_step") &&
          library_.load(backup_finish, "sqlite3_backup_finish");
}

namespace {

// A path as a file: URI, which is the only way to ask for an immutable file.
std::string file_uri(const std::string& path, const char* query) {
    std::string uri = "file:";
    // Unsigned, because isalnum is undefined for negative values and %02X must give two digits. A
    // '?' or '#' left as it is would end the path: "/a b?" becomes "file:/a%20b%3F?immutable=1".
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

}  // namespace

SqliteDb::SqliteDb(const SqliteApi& api, const std::string& path, SqliteAccess access) : api_(api) {
    int flags = SQLITE_OPEN_EXRESCODE;
    std::string name = path;
    switch (access) {
        case SqliteAccess::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case SqliteAccess::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case SqliteAccess::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = file_uri(path, "immutable=1");
            break;
    }
    const int code = api_.open_v2(name.c_str(), &db_, flags, nullptr);
    if (code == SQLITE_OK) return;
    // Without a handle there is no connection to ask, so the message can only be the code's
    // general text.
    if (db_ == nullptr) throw SqliteError(code, 0, api_.errstr(code));
    // Built before closing, since the message belongs to the handle. The close has to happen here:
    // a constructor that throws never gets its destructor run.
    const SqliteError error(api_.extended_errcode(db_), api_.system_errno(db_), api_.errmsg(db_));
    api_.close_v2(db_);
    db_ = nullptr;
    throw error;
}

SqliteDb::~SqliteDb() {
    if (db_ != nullptr) api_.close_v2(db_);
}

void SqliteDb::exec(const char* sql) {
    const int code = api_.exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) fail(code);
}

void SqliteDb::fail(int code) const {
    const int extended = api_.extended_errcode(db_);
    // The connection's extended code is taken only when its low byte, the primary code, matches
    // the failed call's. With code 5 and extended 261 (0x105) both low bytes are 5, so 261 is
    // thrown; otherwise code itself is.
    throw SqliteError((extended & 0xff) == (code & 0xff) ? extended : code, api_.system_errno(db_),
                      api_.errmsg(db_));
}

void SqliteDb::keep_wal_on_close() {
    api_.db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

SqliteStatement::SqliteStatement(SqliteDb& db, const char* sql) : db_(db) {
    // -1 reads sql up to its terminating NUL. On failure SQLite leaves the statement null, so
    // throwing from here leaks nothing.
    const int code = db_.api().prepare_v2(db_.handle(), sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK) db_.fail(code);
}

SqliteStatement::~SqliteStatement() { db_.api().finalize(statement_); }

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    const int code = db_.api().bind_int64(statement_, index, value);
    if (code != SQLITE_OK) db_.fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::bind_null(int index) {
    const int code = db_.api().bind_null(statement_, index);
    if (code != SQLITE_OK) db_.fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::bind_text(int index, const std::string& value) {
    // The length is given in bytes, so a NUL inside value does not cut it short here, though
    // text() reads back only as far as the first one.
    const int code = db_.api().bind_text(statement_, index, value.data(),
                                         static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) db_.fail(code);
    return *this;
}

bool SqliteStatement::step() {
    const int code = db_.api().step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // Busy and locked databases end here too, as thrown errors; fail never returns, so no value is
    // needed after it.
    db_.fail(code);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

// The bound values stay. The result is ignored because it only repeats a failure that step() has
// already thrown.
void SqliteStatement::reset() { db_.api().reset(statement_); }

std::int64_t SqliteStatement::integer(int column) const {
    return db_.api().column_int64(statement_, column);
}

bool SqliteStatement::is_null(int column) const {
    return db_.api().column_type(statement_, column) == SQLITE_NULL;
}

std::string SqliteStatement::text(int column) const {
    const unsigned char* text = db_.api().column_text(statement_, column);
    // Copied at once, as SQLite's pointer lasts only until the next step, reset or conversion of
    // the column. NULL and empty text both give "", and is_null tells them apart.
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

SqliteBackup::SqliteBackup(SqliteDb& destination, SqliteDb& source) : destination_(destination) {
    const SqliteApi& api = destination_.api();
    backup_ = api.backup_init(destination_.handle(), "main", source.handle(), "main");
    // Why it could not begin is the destination's error.
    if (backup_ == nullptr) destination_.fail(api.extended_errcode(destination_.handle()));
}

SqliteBackup::~SqliteBackup() { destination_.api().backup_finish(backup_); }

bool SqliteBackup::step(int pages) {
    const SqliteApi& api = destination_.api();
    // With 250 pages to copy, step(100) gives false, false, then true, if the source does not
    // change meanwhile.
    const int code = api.backup_step(backup_, pages);
    if (code == SQLITE_DONE) return true;
    if (code == SQLITE_OK) return false;
    // The step's own code: the destination's error is set only once the copy is finished.
    throw SqliteError(code, api.system_errno(destination_.handle()), api.errstr(code));
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    // Called directly rather than through SqliteDb::exec, which would throw on failure; an
    // exception leaving a destructor ends the program.
    if (open_) db_.api().exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    db_.exec("COMMIT");
    // Reached only when COMMIT succeeded. If it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}
