/*
 * Replaces a file's contents by filling a temporary sibling, syncing it and renaming it over the
 * target. The sibling shares the target's directory because rename cannot cross file systems. Its
 * name pattern, built from the two constants, is also how the cleanup recognises leftovers, so
 * both functions must agree on it.
 */
#include "atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;  // mkstemp's XXXXXX

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data, so the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file keeps the permissions of the one it replaces; a first file gets the usual 0666
// less the umask, as an ordinary open() would give it.
mode_t mode_for(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // umask can only be read by setting it, hence the second call to restore it. With a mask of
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view contents) {
    std::string temp = path + kTempSuffix + std::string(kTempRandomLength, 'X');
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // mkstemp has replaced the X's in the buffer; rename and unlink need that real name.
    temp.assign(name.data());

    bool ok = ::fchmod(fd, mode_for(path)) == 0 && write_all(fd, contents) && ::fsync(fd) == 0;
    // Close comes first in the expression so that the descriptor is released even after a failed
    // step.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo a completed replace.
    const int dir = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void remove_stale_temporaries(const std::string& path) {
    const std::string directory = directory_of(path);
    const auto slash = path.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempSuffix;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // For config.ini the prefix has 15 characters, so only names of exactly 21 match.
        if (name.size() == prefix.size() + kTempRandomLength &&
            name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink((directory + "/" + name).c_str());
        }
    }
    ::closedir(dir);
}
