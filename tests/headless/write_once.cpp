// Loads config.ini, sets the end message to its first argument and writes the file back once,
// telling by its exit status how that went. With --unprivileged it first gives up root, so that
// permissions count. The fault-injection test runs it under strace.
#include "write_once.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ini_file.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (argc > 2 && std::strcmp(argv[2], "--unprivileged") == 0 && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        return 2;
    }
    // A call strace shows with this text: the work under test starts after it.
    ::access("write_once: begin", F_OK);
    IniFile ini;
    if (!ini.load("config.ini")) return kWriteOnceNotLoaded;
    if (!ini.set("timer", "end_message", argv[1])) return kWriteOnceNotSet;
    const bool written = ini.write("config.ini");
    std::puts(written ? "written" : "failed");
    return written ? kWriteOnceWritten : kWriteOnceFailed;
}
