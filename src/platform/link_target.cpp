/*
 * Follows symbolic links by hand, one lstat and readlink at a time, so a caller gets the path
 * where a rename would replace the file and not the link.
 */
#include "link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::optional<std::string> read_link(const std::string& path, std::size_t size_hint) {
    std::vector<char> buffer(size_hint + 1);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        // readlink truncates silently, so a full buffer may mean a cut name; a size hint of 0
        // starts at 1 byte and doubles.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);  // changed since lstat; try again
    }
}

}  // namespace

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::optional<std::string> final_link_target(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            // A missing name still counts as a result, though its folder may be missing too.
            if (errno == ENOENT) return current;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return current;
        const auto target = read_link(current, static_cast<std::size_t>(st.st_size));
        if (!target || target->empty()) return std::nullopt;
        const auto slash = current.rfind('/');
        // A relative target starts from the link's own folder: "/a/b/l" pointing to "../c" becomes
        // "/a/b/../c".
        current = (target->front() == '/' || slash == std::string::npos)
                      ? *target
                      : current.substr(0, slash + 1) + *target;
    }
    return std::nullopt;
}
