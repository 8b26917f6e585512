// Replaces a file so that a crash, a kill or a full disk leaves either the old or the new content.
#pragma once

#include <string>
#include <string_view>

// Writes to a temporary file beside path, syncs it, then renames it over path. A symbolic link
// at path is written through: the file it points at is replaced and keeps its mode, the link
// stays. A dangling link gets its target created when the target's folder exists.
//
// Refuses (returns false, changes nothing) when path is not a regular file, is a link loop, or
// is a file the user may not write: one without write permission for the user, or, since root
// may write anything, one whose mode grants write to nobody.
//
// When no temporary file can be created beside an existing file (its folder is read-only while
// the file is not), the file is rewritten in place; a failure then puts the old content back.
//
// On failure returns false, removes the temporary file and leaves path as it was.
bool write_file_atomically(const std::string& path, std::string_view contents);

// Whether write_file_atomically would be let write path now: the file (through a link, the file
// it points at) may be written, or, where there is none yet, its folder. A full disk or a failing
// device can still make the write fail.
bool may_write_file(const std::string& path);

// Removes temporary files that a write killed before its rename left beside path (and beside
// the file it links to). Only safe while no other process writes path: the program runs one copy
// per folder.
void remove_stale_temporaries(const std::string& path);
