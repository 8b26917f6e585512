#include "single_instance.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdint>

#include "raise_window.h"

namespace {

// FNV-1a: stable across builds, so every version of the program agrees on the lock's name.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

FolderInstance::FolderInstance()
    : lock_name_(wxString::Format("wbtimer-%016llx.lock", static_cast<unsigned long long>(
                                                              fnv1a(wxGetCwd().utf8_string())))) {
    // A lock that cannot be taken (no writable home folder) is no reason to stop the timer or to
    // show an error box: the program then runs unguarded.
    const wxLogNull quiet;
    checker_ = std::make_unique<wxSingleInstanceChecker>(lock_name_);
}

bool FolderInstance::another_is_running() const { return checker_->IsAnotherRunning(); }

bool FolderInstance::bring_running_copy_to_front() const {
    // The lock file holds the process id of the copy that took it.
    wxFFile lock(wxGetHomeDir() + "/" + lock_name_, "r");
    wxString text;
    long pid = 0;
    if (!lock.IsOpened() || !lock.ReadAll(&text) || !text.Trim().ToLong(&pid) || pid <= 0) {
        return false;
    }
    return raise_main_window_of(pid);
}
