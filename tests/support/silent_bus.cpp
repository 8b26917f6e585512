/*
 * Listens on a Unix socket in a temporary folder but accepts nothing: the kernel completes
 * connections in the backlog, and requests get no reply. The listener and address are set last, so
 * a failed step leaves ok() false.
 */
#include "silent_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

SilentBus::SilentBus() {
    char pattern[] = "/tmp/wbtimer-silent-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    const std::string path = folder_ + "/bus";
    sockaddr_un socket_address{};
    socket_address.sun_family = AF_UNIX;
    // The path needs room for its closing zero; a longer one would be cut short.
    if (path.size() >= sizeof socket_address.sun_path) return;
    std::snprintf(socket_address.sun_path, sizeof socket_address.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&socket_address), sizeof socket_address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    address_ = "unix:path=" + path;
}

SilentBus::~SilentBus() {
    if (listener_ >= 0) ::close(listener_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}
