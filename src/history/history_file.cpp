/*
 * Tells what stands at a folder's history path by asking the file system, without opening the
 * file, and does the file work around it: making an empty one, renaming a broken one, and naming,
 * listing and pruning the daily copies. The other functions take the target that
 * inspect_history_file resolves, so side files and copies lie beside the real file even behind a
 * symbolic link. Nothing is remembered between calls: the folder is looked at afresh each time.
 */
#include "history_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "descriptor.h"
#include "ini_file.h"
#include "link_target.h"

namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// lstat does not follow links, so a dangling link counts as a name that is taken.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// As config.ini: root may write anything, so a file whose mode grants write to nobody counts as
// read-only for root too.
bool may_write_file(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool may_write_folder(const std::string& folder) {
    // Making a file in a folder takes search permission as well as write permission.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

HistoryFile inspect_history_file(const std::string& folder) {
    HistoryFile file;
    file.path = folder + "/" + kHistoryFileName;
    file.target = file.path;
    const auto target = final_link_target(file.path);
    if (!target) {
        file.state = HistoryFileState::NotAFile;  // a loop, or a link that cannot be read
        return file;
    }
    file.target = *target;
    struct stat st {};
    if (::stat(file.target.c_str(), &st) != 0) {
        // Kept at once, because the stat of the folder below sets errno anew.
        const int error = errno;
        struct stat folder {};
        // ENOENT alone does not say whether the file or its folder is absent, so the folder is
        // asked too; the errno tested here is the one from that second call.
        if (error == ENOENT && ::stat(directory_of(file.target).c_str(), &folder) != 0 &&
            errno == ENOENT) {
            // Not a question of permissions: the place the link names is not there.
            file.state = HistoryFileState::DanglingLink;
            file.problem = file.target;
        } else if (error == ENOENT) {
            // An absent file that could not be created is no fresh start, hence ReadOnly rather
            // than Missing.
            file.state = may_write_folder(directory_of(file.target)) ? HistoryFileState::Missing
                                                                     : HistoryFileState::ReadOnly;
        } else if (error == ELOOP) {
            file.state = HistoryFileState::NotAFile;
        } else {
            file.state = HistoryFileState::Unreachable;
            file.problem = std::strerror(error);
        }
        return file;
    }
    // The type comes before the permissions, so a directory is NotAFile whatever its mode.
    if (!S_ISREG(st.st_mode)) {
        file.state = HistoryFileState::NotAFile;
    } else if (!may_write_file(file.target, st) || !may_write_folder(directory_of(file.target))) {
        // SQLite writes its -wal and -shm beside the file: without the folder, no history.
        file.state = HistoryFileState::ReadOnly;
    } else {
        file.state = HistoryFileState::Usable;
    }
    return file;
}

bool create_file_with_mode(const std::string& path, mode_t mode) {
    // O_EXCL refuses a name already taken, even by a dangling link. The umask can only remove
    // bits: 0664 under umask 022 starts as 0644 and is widened by the fchmod.
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.get() < 0) return false;
    // The umask took bits the mode has.
    return ::fchmod(fd.get(), mode) == 0;
}

bool create_history_file(const std::string& target, const std::string& folder) {
    mode_t mode = 0600;
    struct stat settings {};
    if (::stat((folder + "/" + kConfigFileName).c_str(), &settings) == 0 &&
        S_ISREG(settings.st_mode)) {
        // Keeps the read and write bits only: settings of mode 0755 give a history of mode 0644.
        mode = settings.st_mode & 0666;
    }
    return create_file_with_mode(target, mode) || errno == EEXIST;
}

std::optional<std::string> set_history_aside(const std::string& target, const std::string& stamp) {
    std::string aside = target + ".broken-" + stamp;
    // rename would silently replace a file of the same name, so a free one is looked for first:
    // the plain stamp, then -2, -3 and so on.
    for (int n = 2; exists(aside); ++n)
        aside = target + ".broken-" + stamp + "-" + std::to_string(n);
    // The main file goes first: if it cannot be moved, its side files are still untouched beside
    // it.
    if (std::rename(target.c_str(), aside.c_str()) != 0) return std::nullopt;
    for (const char* suffix : kSideSuffixes) {
        const std::string side = target + suffix;
        // A side file left behind would be replayed into the new history: gone rather than that.
        if (exists(side) && std::rename(side.c_str(), (aside + suffix).c_str()) != 0)
            ::unlink(side.c_str());
    }
    return aside;
}

namespace {

constexpr const char* kBackupInfix = ".backup-";
constexpr const char* kPartialSuffix = ".partial";

// The date of a name's YYYY-MM-DD, when it is one.
std::optional<Date> date_of(const std::string& text) {
    // Length, dashes and digits are checked before std::stoi, which would throw on text that is no
    // number.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    const Date day = Date::from_ymd(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                                    std::stoi(text.substr(8, 2)));
    // A month 13 or a day 32 rolls over: no copy's name.
    if (day.iso_text() != text) return std::nullopt;
    return day;
}

// The path keeps the name as it is on disk, .partial included, so that it can be unlinked; the day
// is read with that suffix taken off.
struct NamedCopy {
    HistoryBackupFile file;
    bool partial = false;
};

// Regular files beside target named as a copy or a partial copy, in no order.
std::vector<NamedCopy> copies_beside(const std::string& target) {
    std::vector<NamedCopy> found;
    const std::string folder = directory_of(target);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole target is then the
    // name.
    const std::string prefix = target.substr(target.rfind('/') + 1) + kBackupInfix;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be listed counts as one without copies, so nothing is removed from it.
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = name.substr(prefix.size());
        const std::size_t suffix = std::strlen(kPartialSuffix);
        // The size test keeps the subtraction from wrapping below zero. A rest of
        // 2026-12-15.partial has 18 characters; less the 8 of the suffix, the 10 of the date
        // remain.
        const bool partial =
            rest.size() > suffix && rest.compare(rest.size() - suffix, suffix, kPartialSuffix) == 0;
        if (partial) rest.resize(rest.size() - suffix);
        const auto day = date_of(rest);
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (!day || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({{path, *day}, partial});
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string backup_path(const std::string& target, Date day) {
    return target + kBackupInfix + day.iso_text();
}

std::string partial_backup_path(const std::string& target, Date day) {
    return backup_path(target, day) + kPartialSuffix;
}

std::vector<HistoryBackupFile> backups_of(const std::string& target) {
    std::vector<HistoryBackupFile> copies;
    for (const NamedCopy& copy : copies_beside(target)) {
        if (!copy.partial) copies.push_back(copy.file);
    }
    // readdir promises no order. Two whole copies cannot share a day, since the day is all that
    // differs in their names.
    std::sort(copies.begin(), copies.end(),
              [](const HistoryBackupFile& a, const HistoryBackupFile& b) { return a.day > b.day; });
    return copies;
}

void remove_old_backups(const std::string& target, std::optional<Date> keep_partial) {
    for (const NamedCopy& copy : copies_beside(target)) {
        // An empty keep_partial equals no day, so every partial file goes then.
        if (copy.partial && copy.file.day != keep_partial) ::unlink(copy.file.path.c_str());
    }
    const std::vector<HistoryBackupFile> copies = backups_of(target);
    // Counts copies, not days, so old ones outlast a pause in copying. Of 9 copies, those at 7 and
    // 8, the two oldest, go.
    for (std::size_t i = kKeptBackups; i < copies.size(); ++i) ::unlink(copies[i].path.c_str());
}
