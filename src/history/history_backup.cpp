#include "history_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "descriptor.h"
#include "history_schema.h"
#include "link_target.h"

namespace {

// The copy is read back only when a damaged history is put back from it, and it is then checked
// first: its own journal would be a second file to write for nothing, and a copy cut short is
// removed whole.
constexpr const char* kCopySettings =
    "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -512;";

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail("stat " + path);
    return st.st_mode & 0777;
}

// A new empty file at path of exactly mode; one a copy cut short left there goes first.
void create_copy_file(const std::string& path, mode_t mode) {
    if (create_file_with_mode(path, mode)) return;
    if (errno != EEXIST || ::unlink(path.c_str()) != 0 || !create_file_with_mode(path, mode))
        fail("create " + path);
}

// What SQLite wrote is on the disk before the name says the copy is whole, and the name is on
// the disk before the copy counts as made.
void sync_path(const std::string& path, int flags) {
    const Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) fail("sync " + path);
}

}  // namespace

HistoryBackup::HistoryBackup(SqliteDb& source, const std::string& target, Date day)
    : target_(target),
      path_(backup_path(target, day)),
      partial_(partial_backup_path(target, day)),
      day_(day) {
    create_copy_file(partial_, mode_of(target));
    try {
        destination_ = std::make_unique<SqliteDb>(source.api(), partial_);
        destination_->exec(kCopySettings);
        backup_ = std::make_unique<SqliteBackup>(*destination_, source);
    } catch (...) {
        destination_.reset();
        ::unlink(partial_.c_str());
        throw;
    }
}

HistoryBackup::~HistoryBackup() {
    if (done_) return;
    backup_.reset();
    destination_.reset();
    ::unlink(partial_.c_str());
}

bool HistoryBackup::step(int pages) {
    if (done_) return true;
    if (!backup_->step(pages)) return false;
    put_in_place();
    done_ = true;
    return true;
}

void HistoryBackup::put_in_place() {
    backup_.reset();
    destination_.reset();
    sync_path(partial_, O_RDONLY);
    if (std::rename(partial_.c_str(), path_.c_str()) != 0) fail("rename " + partial_);
    // The copy is made: the folder's sync only makes its name last sooner.
    try {
        sync_path(directory_of(path_), O_RDONLY | O_DIRECTORY);
    } catch (const std::system_error&) {
    }
    remove_old_backups(target_, day_);
}

bool is_good_backup(const SqliteApi& api, const std::string& path) {
    try {
        SqliteDb copy(api, path, SqliteAccess::Immutable);
        {
            SqliteStatement check(copy, "PRAGMA quick_check");
            if (!check.step() || check.text(0) != "ok") return false;
        }
        const SchemaState state = history_schema_state(copy);
        return state == SchemaState::Current || state == SchemaState::Older;
    } catch (const SqliteError&) {
        return false;
    }
}

std::string restoring_path(const std::string& target) { return target + ".restoring"; }

PreparedRestore prepare_restore(const SqliteApi& api, const std::string& target) {
    PreparedRestore prepared;
    const std::string restoring = restoring_path(target);
    for (const HistoryBackupFile& copy : backups_of(target)) {
        if (!is_good_backup(api, copy.path)) continue;
        try {
            create_copy_file(restoring, mode_of(copy.path));
            {
                SqliteDb source(api, copy.path, SqliteAccess::Immutable);
                SqliteDb restored(api, restoring);
                restored.exec(kCopySettings);
                SqliteBackup(restored, source).step(-1);
            }
            sync_path(restoring, O_RDONLY);
            prepared.copy = copy;
            return prepared;
        } catch (const std::exception& e) {
            // Cut short (a copy that cannot be read, say): the next older may do.
            ::unlink(restoring.c_str());
            if (prepared.failure.empty()) prepared.failure = copy.path + ": " + e.what();
        }
    }
    return prepared;
}
