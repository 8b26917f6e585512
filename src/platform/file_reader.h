// Reads a file the program depends on (config.ini, a sound, an image) without ever blocking on a
// FIFO, streaming from a device or following a path into a directory.
#pragma once

#include <cstddef>
#include <string>

enum class ReadStatus {
    Read,
    Missing,     // nothing at that path (a dangling link included)
    NotRegular,  // a directory, FIFO, socket, device or a link loop
    TooLarge,    // a regular file larger than the cap
    Unreadable,  // there, but open or read failed (permissions, I/O error)
};

struct FileBytes {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the whole file when status is Read, else empty
};

// The contents of path when it is a regular file (links followed) of at most cap bytes.
FileBytes read_regular_file(const std::string& path, std::size_t cap);

// Where the files a program keeps stop making sense: far above any real settings file, sound or
// picture, yet small enough to hold in memory.
inline constexpr std::size_t kFileSizeCap = std::size_t{64} * 1024 * 1024;
