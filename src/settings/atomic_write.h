// Replaces a file so that a crash, a kill or a full disk leaves either the old or the new content.
#pragma once

#include <string>
#include <string_view>

// Writes to a temporary file beside path, syncs it, then renames it over path.
// On failure returns false, removes the temporary file and leaves path untouched.
bool write_file_atomically(const std::string& path, std::string_view contents);

// Removes temporary files that a write killed before its rename left beside path. Only safe
// while no other process writes path: the program runs one copy per folder.
void remove_stale_temporaries(const std::string& path);
