#include "history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "descriptor.h"
#include "ini_file.h"
#include "link_target.h"

namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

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
        const int error = errno;
        struct stat folder {};
        if (error == ENOENT && ::stat(directory_of(file.target).c_str(), &folder) != 0 &&
            errno == ENOENT) {
            // Not a question of permissions: the place the link names is not there.
            file.state = HistoryFileState::DanglingLink;
            file.problem = file.target;
        } else if (error == ENOENT) {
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

bool create_history_file(const std::string& target, const std::string& folder) {
    mode_t mode = 0600;
    struct stat settings {};
    if (::stat((folder + "/" + kConfigFileName).c_str(), &settings) == 0 &&
        S_ISREG(settings.st_mode)) {
        mode = settings.st_mode & 0666;
    }
    const Descriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.get() < 0) return errno == EEXIST;
    // The umask took bits the settings file has.
    return ::fchmod(fd.get(), mode) == 0;
}

std::optional<std::string> set_history_aside(const std::string& target, const std::string& stamp) {
    std::string aside = target + ".broken-" + stamp;
    for (int n = 2; exists(aside); ++n)
        aside = target + ".broken-" + stamp + "-" + std::to_string(n);
    if (std::rename(target.c_str(), aside.c_str()) != 0) return std::nullopt;
    for (const char* suffix : kSideSuffixes) {
        const std::string side = target + suffix;
        // A side file left behind would be replayed into the new history: gone rather than that.
        if (exists(side) && std::rename(side.c_str(), (aside + suffix).c_str()) != 0)
            ::unlink(side.c_str());
    }
    return aside;
}
