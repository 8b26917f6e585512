// Runs part of a test in a forked child: to give up root's right to ignore permissions (the tests
// run as root in CI), and to survive code that hangs or eats memory without end.
#pragma once

#include <functional>

enum class Privileges {
    Keep,
    Drop,  // run as the unprivileged user nobody (65534) when started as root
};

// The uid the child runs as with Privileges::Drop when the tests run as root.
inline constexpr unsigned kUnprivilegedUid = 65534;

// Runs body in a child process with an alarm and, outside sanitizer builds, an address space
// limit, so that a hang or an endless read ends the child instead of the test run. Expectations
// inside body are reported by the child. True when the child ended normally and none failed.
bool passes_in_child(const std::function<void()>& body, Privileges privileges = Privileges::Keep);

// passes_in_child as the unprivileged user, where no file may grow beyond a few kilobytes and a
// write that would grow one fails as on a full disk.
bool passes_on_a_full_disk(const std::function<void()>& body);
