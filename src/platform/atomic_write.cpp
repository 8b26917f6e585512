#include "atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "descriptor.h"
#include "file_reader.h"
#include "link_target.h"

namespace {

constexpr const char* kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;  // mkostemp's XXXXXX

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool pwrite_all(int fd, std::string_view data) {
    off_t offset = 0;
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool pread_all(int fd, std::string& into) {
    std::size_t used = 0;
    while (used < into.size()) {
        const ssize_t n =
            ::pread(fd, into.data() + used, into.size() - used, static_cast<off_t>(used));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        used += static_cast<std::size_t>(n);
    }
    return true;
}

// A file the user could not save through an editor is not replaced either. The mode check
// stands in for permissions where root would ignore them.
bool may_replace(const std::string& path, const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A first file gets the usual 0666 less the umask, as an ordinary open() would give it.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Used only when no temporary file can be created beside the file, typically a read-only folder
// holding a writable config.ini. Without a temporary file there is no rename to make the replace
// all-or-nothing, so this keeps the old content and writes it back when any step fails; only a
// crash in the middle can leave a torn file, which is better than never saving at all.
bool rewrite_in_place(const std::string& path, std::string_view contents) {
    Descriptor fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kFileSizeCap) {
        return false;
    }
    std::string old(static_cast<std::size_t>(st.st_size), '\0');
    if (!pread_all(fd.get(), old)) return false;

    // Best effort on a path that already reports failure.
    const auto truncate_to = [&](std::size_t size) {
        static_cast<void>(::ftruncate(fd.get(), static_cast<off_t>(size)) == 0);
    };
    const auto restore = [&] {
        pwrite_all(fd.get(), old);
        truncate_to(old.size());
        ::fsync(fd.get());
    };
    // Reserving the room first turns a full disk into a failure before anything is overwritten.
    if (contents.size() > old.size() &&
        ::posix_fallocate(fd.get(), static_cast<off_t>(old.size()),
                          static_cast<off_t>(contents.size() - old.size())) != 0) {
        truncate_to(old.size());
        return false;
    }
    const bool ok = pwrite_all(fd.get(), contents) &&
                    ::ftruncate(fd.get(), static_cast<off_t>(contents.size())) == 0 &&
                    ::fsync(fd.get()) == 0;
    if (!ok) restore();
    // Once synced, the new content is on disk whatever close says.
    return ok;
}

void remove_temporaries_beside(const std::string& path) {
    const std::string directory = directory_of(path);
    const auto slash = path.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempSuffix;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTempRandomLength &&
            name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink((directory + "/" + name).c_str());
        }
    }
    ::closedir(dir);
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view contents) {
    const auto target = final_link_target(path);
    if (!target) return false;
    struct stat st {};
    const bool exists = ::lstat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !may_replace(*target, st)) return false;

    std::string temp = *target + kTempSuffix + std::string(kTempRandomLength, 'X');
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return exists && rewrite_in_place(*target, contents);
    temp.assign(name.data());

    const mode_t mode = exists ? (st.st_mode & 07777) : new_file_mode();
    bool ok =
        ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), contents) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok) ok = ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo a completed replace.
    const Descriptor dir(::open(directory_of(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

bool may_write_file(const std::string& path) {
    const auto target = final_link_target(path);
    if (!target) return false;
    struct stat st {};
    if (::lstat(target->c_str(), &st) == 0) return may_replace(*target, st);
    return errno == ENOENT &&
           ::faccessat(AT_FDCWD, directory_of(*target).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void remove_stale_temporaries(const std::string& path) {
    remove_temporaries_beside(path);
    const auto target = final_link_target(path);
    if (!target || *target == path) return;
    // Only where a write could have made them: beside a regular file or where one is to be.
    struct stat st {};
    if (::lstat(target->c_str(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT) {
        remove_temporaries_beside(*target);
    }
}
