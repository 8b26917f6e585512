// One copy of the program per folder. Two copies in the same folder would each rewrite config.ini
// from their own memory, and one would silently erase the other's log entries.
#pragma once

#include <wx/defs.h>  // before snglinst.h, which tests a wxUSE_ setting first
#include <wx/snglinst.h>
#include <wx/string.h>

#include <memory>

class FolderInstance {
public:
    // Takes the lock for the current folder, named after its absolute path.
    FolderInstance();

    bool another_is_running() const;

    // Shows and raises the main window of the copy that holds the lock; false if none was found.
    bool bring_running_copy_to_front() const;

private:
    wxString lock_name_;
    std::unique_ptr<wxSingleInstanceChecker> checker_;
};
