#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "file_reader.h"

FolderLock::FolderLock(const std::string& folder) {
    // O_CLOEXEC: a program the timer launches (the help browser) must not inherit the lock.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) try_take();
}

bool FolderLock::try_take() {
    if (fd_ < 0 || state_ == State::Held) return state_ == State::Held;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
    } else {
        state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    }
    return state_ == State::Held;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<long> FolderLock::holder() const {
    if (state_ != State::HeldElsewhere) return std::nullopt;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // Lines read "1: FLOCK  ADVISORY  WRITE 1234 fe:00:56789 0 EOF".
    // The kernel gives the table's size as 0: the reader reads to the end, whatever it says.
    std::istringstream locks(read_regular_file("/proc/locks", kFileSizeCap).bytes);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        if (!(fields >> number >> kind)) continue;
        if (kind == "->") fields >> kind;  // a waiter
        if (fields >> mode >> access >> pid >> file && kind == "FLOCK" && file == id && pid > 0) {
            return pid;
        }
    }
    return std::nullopt;
}
