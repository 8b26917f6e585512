// config.ini may be a symbolic link (dotfile managers keep it so): writes and set-aside copies
// go to the file it points at, so that the link stays a link.
#pragma once

#include <optional>
#include <string>

// The folder part of path: "." for a bare name, "/" for a file in the root.
std::string directory_of(const std::string& path);

// path with every symbolic link at its end followed: relative targets count from the link's own
// folder. A path that is no link, or does not exist, comes back as it is; the last target of a
// dangling link comes back too. Nothing for a loop or a link that cannot be read.
std::optional<std::string> final_link_target(const std::string& path);
