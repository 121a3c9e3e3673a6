// A drive that refuses what FAT, exFAT and NTFS drivers refuse, faked inside this test
// program so that no FUSE mount is needed: fchmod, futimens and renameat (the calls a copy
// makes) are defined by the test program and fail, for files in the marked folder, as such a
// driver fails; everywhere else, and while no drive is marked, they do what the C library does.
#pragma once

#include <wx/string.h>

class RefusingDrive {
public:
    // Marks `folder` (an existing folder) until the object is gone; one at a time.
    explicit RefusingDrive(const wxString& folder);
    ~RefusingDrive();
    RefusingDrive(const RefusingDrive&) = delete;
    RefusingDrive& operator=(const RefusingDrive&) = delete;

    int chmodError = 0;   // errno of every permission change there; 0: allowed
    int timesError = 0;   // errno of every time change there; 0: allowed
    int renameError = 0;  // errno of a rename there to a name with ':' or a trailing '.'; 0: allowed
};
