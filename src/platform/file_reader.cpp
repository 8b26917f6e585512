#include "file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "descriptor.h"

namespace {

ReadStatus status_for_errno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ReadStatus::Missing;
        case ELOOP:
            return ReadStatus::NotRegular;
        default:
            return ReadStatus::Unreadable;
    }
}

}  // namespace

FileBytes read_regular_file(const std::string& path, std::size_t cap) {
    FileBytes result;
    // Looked at before opening: opening a device can have effects of its own (a tape rewinds).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        result.status = status_for_errno(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    // O_NONBLOCK: should the path have become a FIFO since, the open returns at once.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        result.status = status_for_errno(errno);
        return result;
    }
    if (::fstat(fd.get(), &st) != 0) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        result.status = ReadStatus::TooLarge;
        return result;
    }

    // Read to the end, not to st_size: a file that grows while being read is taken whole or,
    // beyond the cap, refused.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t used = 0;
    for (;;) {
        char spare[4096];
        const bool in_place = used < bytes.size();
        char* const into = in_place ? bytes.data() + used : spare;
        const std::size_t room = in_place ? bytes.size() - used : sizeof spare;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            return result;
        }
        if (n == 0) break;
        if (!in_place) bytes.append(spare, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
        if (used > cap) {
            result.status = ReadStatus::TooLarge;
            return result;
        }
    }
    bytes.resize(used);
    result.status = ReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}
